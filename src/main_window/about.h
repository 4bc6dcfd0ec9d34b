#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

// The about window: the program's title and the running build's version, in every
// language the same.
class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    // Puts the running build's version into the version label.
    void Prevedi();

    QGroupBox* Frame1;
    QLabel* Label1_4; // title
    QLabel* Label1_2; // "Version :"
    QLabel* Label1_6; // the version
};
