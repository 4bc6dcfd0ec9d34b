/*
 * Runs the column dialog. The constructor lays out six rows, each with a check box, a width box
 * and minus and plus buttons, and Load then copies the stored shown flags and widths into them.
 * Minus and plus change a width by kStep through leadingNumber and widthText, the same pair that
 * normalises every width on save. Save writes each row back to the settings, keeps at least one
 * column shown and then runs the relayout callback; Cancel only closes.
 */
#include "main_window/column_window.h"

#include "store/language.h"
#include "store/settings.h"
#include "window_kit/fonts.h"
#include "window_kit/window_placement.h"

#include "controls/twips.h"

using controls::twipsRect;
using main_window::ButtonLook;
using main_window::CommandButton;
using main_window::makeButton;

namespace {

// The six check boxes' captions: fixed texts, never translated.
constexpr const char* kCaptions[Kolone_prikaz::kRows] = {"Channels name", "Channels  ID", "EPG ID",
                                                         "Link",          "Logo",         "Type"};

constexpr double kStep = 20; // twips a minus or plus press changes a width by

// Looks up translation number `key` in the Channel section; Prevedi uses keys 2, 3, 7 and 8.
QString channelText(int key) {
    return Language::Text(QStringLiteral("Channel"), key);
}

} // namespace

Kolone_prikaz::Kolone_prikaz(std::function<void()> relayout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      relayout_(std::move(relayout)) {
    setObjectName(QStringLiteral("Kolone_prikaz"));
    // Prevedi puts the same eight leading spaces before the translated title.
    setWindowTitle(QString(8, QLatin1Char(' ')) + QStringLiteral("Select rows"));
    setModal(true);
    setFixedSize(controls::twipsSize(6135, 4815));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 5895, 3855));

    Label1_0 = new QLabel(QStringLiteral("width"), Frame1);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label1_0->setGeometry(twipsRect(3360, 360, 1455, 375));
    Label1_0->setAlignment(Qt::AlignCenter);

    QFont widthFont = font();
    widthFont.setBold(true);
    for (int i = 0; i < kRows; ++i) {
        // Rows are 480 twips apart, starting at 720: row 0 sits at 720 and row 5 at 3120.
        const double top = 720 + 480 * i;
        Check[i] = new QCheckBox(QString::fromLatin1(kCaptions[i]), Frame1);
        Check[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // The third check box is narrower than the rest and the sixth is taller.
        Check[i]->setGeometry(twipsRect(240, top, i == 2 ? 2295 : 2415, i == 5 ? 495 : 375));

        txtSirina[i] = new QLineEdit(Frame1);
        txtSirina[i]->setObjectName(QStringLiteral("txtSirina_%1").arg(i));
        txtSirina[i]->setGeometry(twipsRect(3720, top, 855, 375));
        txtSirina[i]->setAlignment(Qt::AlignCenter);
        txtSirina[i]->setFont(widthFont);
        // simplified() folds the double blank in "Channels  ID", so that width box is named
        // "Channels ID width".
        txtSirina[i]->setAccessibleName(QString::fromLatin1(kCaptions[i]).simplified() +
                                        QStringLiteral(" width"));

        cmdMinus[i] = makeButton(Frame1, QStringLiteral("cmdMinus_%1").arg(i),
                                 main_window::pictureLook(controls::CommandPicture::Narrower,
                                                          QStringLiteral("Narrower")));
        cmdMinus[i]->setGeometry(twipsRect(4680, top, 375, 375));
        // The lambda holds its own copy of i, so each button reports its own row.
        connect(cmdMinus[i], &CommandButton::Click, this, [this, i] { cmdMinus_Click(i); });

        cmdPlus[i] = makeButton(
            Frame1, QStringLiteral("cmdPlus_%1").arg(i),
            main_window::pictureLook(controls::CommandPicture::Wider, QStringLiteral("Wider")));
        cmdPlus[i]->setGeometry(twipsRect(5160, top, 375, 375));
        connect(cmdPlus[i], &CommandButton::Click, this, [this, i] { cmdPlus_Click(i); });
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 3960, 5895, 735));

    ButtonLook save;
    save.caption = QStringLiteral("Save");
    cmdSave = makeButton(Frame2, QStringLiteral("cmdSave"), save);
    cmdSave->setGeometry(twipsRect(600, 240, 2175, 375));
    connect(cmdSave, &CommandButton::Click, this, &Kolone_prikaz::cmdSave_Click);

    ButtonLook cancel;
    cancel.caption = QStringLiteral("Cancel");
    cmdCancel = makeButton(Frame2, QStringLiteral("cmdCancel"), cancel);
    cmdCancel->setGeometry(twipsRect(3360, 240, 2055, 375));
    connect(cmdCancel, &CommandButton::Click, this, &Kolone_prikaz::cmdCancel_Click);

    Load();
}

void Kolone_prikaz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing is centred; later showings keep the window wherever it was left.
    if (!placed_) {
        placed_ = true;
        // Centred on the screen, not over the main window.
        window_kit::centreOnScreen(*this);
    }
}

void Kolone_prikaz::Load() {
    Prevedi();
    for (int k = 1; k <= kRows; ++k) {
        // A value that is no number shows the column, as the grid does; only 0 hides it here.
        const std::optional<double> shown = Settings::Column_Shown_Value(k);
        Check[k - 1]->setChecked(!shown || *shown != 0.0);
        // The width box shows Column_Width_Text as it comes, without leadingNumber; widths are
        // normalised only by the buttons and on save.
        txtSirina[k - 1]->setText(Settings::Column_Width_Text(k));
    }
}

void Kolone_prikaz::Prevedi() {
    Funkcije::Update_Language_File();
    // Without a language file, the English captions set by the constructor stay in place.
    if (Funkcije::Language_File_Name().isEmpty())
        return;
    main_window::setButtonCaption(cmdSave, channelText(2));
    main_window::setButtonCaption(cmdCancel, channelText(3));
    setWindowTitle(QString(8, QLatin1Char(' ')) + channelText(7));
    Label1_0->setText(channelText(8));
}

double Kolone_prikaz::leadingNumber(const QString& text) {
    QString compact;
    // Blanks and tabs are dropped everywhere, not just at the ends, so " 1 2.5x" becomes "12.5x"
    // and reads as 12.5.
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            compact += c;
    }
    int end = 0;
    if (end < compact.size() &&
        (compact[end] == QLatin1Char('-') || compact[end] == QLatin1Char('+')))
        ++end;
    const int digitsStart = end;
    // Only ASCII digits count, because isDigit also accepts the digits of other scripts.
    while (end < compact.size() && compact[end].isDigit() && compact[end].unicode() < 128)
        ++end;
    if (end < compact.size() && compact[end] == QLatin1Char('.')) {
        ++end;
        while (end < compact.size() && compact[end].isDigit() && compact[end].unicode() < 128)
            ++end;
    }
    if (end == digitsStart || (end == digitsStart + 1 && compact[digitsStart] == QLatin1Char('.')))
        return 0;
    bool ok = false;
    const double value = compact.left(end).toDouble(&ok);
    return ok ? value : 0;
}

QString Kolone_prikaz::widthText(double width) {
    // Fifteen significant digits in 'g' form drop a zero fraction: 1440.0 shows as "1440" and 12.5
    // as "12.5".
    return QString::number(width, 'g', 15);
}

void Kolone_prikaz::cmdMinus_Click(int index) {
    if (index < 0 || index >= kRows)
        return;
    // A width never goes below zero. From "10" the result -10 is dropped and the box keeps its
    // text; text that is not a number counts as 0 and is also left alone.
    const double narrower = leadingNumber(txtSirina[index]->text()) - kStep;
    if (narrower >= 0)
        txtSirina[index]->setText(widthText(narrower));
}

void Kolone_prikaz::cmdPlus_Click(int index) {
    if (index < 0 || index >= kRows)
        return;
    // There is no upper bound, and text that is not a number becomes "20".
    txtSirina[index]->setText(widthText(leadingNumber(txtSirina[index]->text()) + kStep));
}

void Kolone_prikaz::cmdSave_Click() {
    bool anyShown = false;
    for (const QCheckBox* box : Check)
        anyShown = anyShown || box->isChecked();
    // At least the name column stays visible.
    if (!anyShown)
        Check[0]->setChecked(true);
    // The shown flags are written after the check above, so at least one column is always stored
    // as shown.
    for (int k = 1; k <= kRows; ++k) {
        Settings::Write(QString::fromLatin1(Settings::Section::Prikaz), k,
                        Check[k - 1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (int k = 1; k <= kRows; ++k) {
        // Each width is stored normalised, so " 1 440 twips" is saved as "1440".
        Settings::Write(QString::fromLatin1(Settings::Section::Sirina), k,
                        widthText(leadingNumber(txtSirina[k - 1]->text())));
    }
    // The relayout runs only after all twelve settings are written, and before the dialog closes.
    if (relayout_)
        relayout_();
    accept();
}

void Kolone_prikaz::cmdCancel_Click() {
    // Nothing typed into the boxes is kept; the settings stay as they were.
    reject();
}
