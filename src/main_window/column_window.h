#pragma once

#include "main_window/command_button.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <array>
#include <functional>

// The window `Kolone_prikaz`: which of the six optional columns of the main channel grid are
// shown (settings Prikaz 1..6) and how wide each is in twips (Sirina 1..6). Save stores the
// choice and has the grid laid out again; Cancel and the close box store nothing. Every
// opening reads the settings afresh.
class Kolone_prikaz : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 6;

    // `relayout` is Glavna.Nastavitve_Grida: called after a save, never otherwise.
    explicit Kolone_prikaz(std::function<void()> relayout, QWidget* parent = nullptr);

    // Fills the boxes from the settings (done by the constructor).
    void Load();
    void Prevedi();

    void cmdSave_Click();
    void cmdCancel_Click();
    // Row k - 1 of the control arrays (k = 1..6).
    void cmdMinus_Click(int index);
    void cmdPlus_Click(int index);

    // The number a width box's text begins with: blanks anywhere are ignored, then an
    // optional sign, digits and a fraction; 0 when the text does not begin with a number.
    static double leadingNumber(const QString& text);
    // A width as it is shown and stored: whole numbers without a fraction.
    static QString widthText(double width);

    QGroupBox* Frame1 = nullptr; // the six rows
    QGroupBox* Frame2 = nullptr; // the two buttons
    QLabel* Label1_0 = nullptr;  // "width"
    std::array<QCheckBox*, kRows> Check{};
    std::array<QLineEdit*, kRows> txtSirina{};
    std::array<main_window::CommandButton*, kRows> cmdMinus{};
    std::array<main_window::CommandButton*, kRows> cmdPlus{};
    main_window::CommandButton* cmdSave = nullptr;
    main_window::CommandButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> relayout_;
    bool placed_ = false;
};
