// The window's controls and where they sit: design positions in pixels at 96
// dots per inch, scaled with the font on other screens.
#include "PlanningForm.h"

#include "CountEdit.h"
#include "DateEdit.h"
#include "InlineCompletion.h"
#include "TahomaFont.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// These are design pixels at scale 1; nothing here should reach a widget without passing through
// scaled().
constexpr int kClientWidth = 368;
constexpr int kClientHeight = 319;
constexpr int kFontPixels = 11;
constexpr int kTitlePixels = 13;
// The line height the layout was drawn for. A font measured at this height gives scale 1, a taller
// one enlarges the whole form in proportion.
constexpr int kDesignLineHeight = 13;
// Fixed point of the local centre's label: its left side moves with the text, this edge does not.
constexpr int kLocalCentreRightEdge = 364;
constexpr QSize kDateEditSize(95, 21);
constexpr QSize kCountEditSize(73, 21);
// Also the anchor of the undo button, which takes its line and height from here; moving "GO" moves
// both.
constexpr QRect kCopyButton(280, 280, 75, 25);
// "Annuler la copie" sits left of "GO", on its line and of its height.
constexpr int kUndoWidth = 96;
// Space between the undo button and "GO", itself scaled along with the position it helps to
// compute.
constexpr int kButtonGap = 8;
// "Historique…" on the same line, on the left edge of the areas' titles.
constexpr QRect kHistoryButton(16, 280, 80, 25);

// Labels grow to fit their text: a face a little wider than the one the layout
// was drawn with must not clip them.
void fitToText(QLabel* label)
{
    // Width and height are treated apart: a label of 33 by 13 whose text asks for 36 by 12 becomes
    // 36 by 13. The drawn size is thus a minimum.
    const QSize hint = label->sizeHint();
    label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

}  // namespace

// The order of the calls counts. setUpWindow() settles the fonts and scale_ that the create
// functions use; accessibility and tab order then link controls that must all exist. The form
// works on a window it does not own, and the controls become that window's children, so they go
// when it goes.
PlanningForm::PlanningForm(QWidget& window, Dialogs& dialogs, std::function<QDate()> today, double screenDpi)
    : window_(window), dialogs_(dialogs), today_(std::move(today))
{
    setUpWindow(screenDpi);
    createSourceArea();
    createDestinationArea();
    createButtons();
    setUpAccessibility();
    setUpTabOrder();
    showLocalCentre(QString());  // its design text is never seen
}

// Rounds to the nearest pixel by adding 0.5 and dropping the fraction: the 21-pixel field height
// at scale 1.5 is 31.5, then 32. This suits positive values, the only ones passed here.
int PlanningForm::scaled(int designPixels) const
{
    return static_cast<int>(designPixels * scale_ + 0.5);
}

// Sets the whole geometry, so any size the widget had is lost; growth to fit the text has to come
// afterwards.
void PlanningForm::place(QWidget* widget, const QRect& designGeometry)
{
    widget->setGeometry(scaled(designGeometry.x()), scaled(designGeometry.y()), scaled(designGeometry.width()),
                        scaled(designGeometry.height()));
}

// A screenDpi of zero or less means "ask the screen". Fonts are set on the window before any child
// is created, so the labels are measured with the font they will be drawn in.
void PlanningForm::setUpWindow(double screenDpi)
{
    window_.setObjectName(QStringLiteral("frmMain"));
    window_.setWindowTitle(QStringLiteral("Duplication de semaine de planning"));
    QPalette buttonFace = window_.palette();
    // Gives the window the colour of a button's face; without auto-fill, a child widget would not
    // paint it.
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    window_.setPalette(buttonFace);
    window_.setAutoFillBackground(true);

    // Fonts follow the screen's resolution; the layout follows the font.
    ensureTahomaFont();
    QFont font(QStringLiteral("Tahoma"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 is the last resort, for when no value is given and there is no primary screen.
    const double dpi = screenDpi > 0 ? screenDpi : screen ? screen->logicalDotsPerInch() : 96.0;
    // The half-dot margin absorbs small deviations in the reported resolution, so a nearly
    // standard screen gets the drawn pixels exactly and scale_ keeps its initial value.
    const bool otherResolution = dpi > 0 && qAbs(dpi - 96.0) > 0.5;
    // At 120 dots per inch, 11 * 1.25 = 13.75 gives a 14-pixel font; the title's 16.25 gives 16.
    font.setPixelSize(otherResolution ? qRound(kFontPixels * dpi / 96.0) : kFontPixels);
    // The measured height decides, not the resolution: if the font comes out 17 pixels high, the
    // scale is 17 / 13, about 1.31, and the window becomes 481 by 417.
    if (otherResolution)
        scale_ = QFontMetrics(font).height() / static_cast<double>(kDesignLineHeight);
    window_.setFont(font);

    // Copied from the ordinary font, so both share a family; size and weight are then its own.
    titleFont_ = font;
    titleFont_.setPixelSize(otherResolution ? qRound(kTitlePixels * dpi / 96.0) : kTitlePixels);
    titleFont_.setBold(true);

    window_.resize(scaled(kClientWidth), scaled(kClientHeight));
}

// Placed first, fitted second, so a text wider than its drawn box extends to the right and down
// from the same corner.
QLabel* PlanningForm::createLabel(const char* objectName, const QString& text, const QRect& designGeometry)
{
    auto* label = new QLabel(text, &window_);
    label->setObjectName(QString::fromLatin1(objectName));
    place(label, designGeometry);
    fitToText(label);
    return label;
}

// Passes on the form's dialogs and its source of today's date, so the fields use the same ones as
// the form was given.
DateEdit* PlanningForm::createDateEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new DateEdit(dialogs_, today_, &window_);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kDateEditSize));
    return edit;
}

// One size for all count fields; the caller chooses the corner.
CountEdit* PlanningForm::createCountEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new CountEdit(&window_);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kCountEditSize));
    return edit;
}

void PlanningForm::createSourceArea()
{
    sourceTitleLabel = createLabel("Label7", QStringLiteral("Source"), QRect(16, 8, 45, 16));
    sourceTitleLabel->setFont(titleFont_);
    // Needed again because the title font was set after createLabel() had measured the text.
    fitToText(sourceTitleLabel);

    // Its text and left side are provisional: the constructor ends with showLocalCentre(), which
    // replaces one and recomputes the other.
    localCentreLabel = createLabel("lCentre", QStringLiteral("centre"), QRect(kLocalCentreRightEdge - 31, 8, 31, 13));
    localCentreLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    centreLabel = createLabel("Label9", QStringLiteral("Centre"), QRect(80, 29, 33, 13));
    centreCombo = new QComboBox(&window_);
    centreCombo->setObjectName(QStringLiteral("cbCentres"));
    // The box becomes editable before completion and text are set, as both concern the line edit
    // that this call creates. NoInsert keeps typed text out of the list of centres.
    centreCombo->setEditable(true);
    centreCombo->setInsertPolicy(QComboBox::NoInsert);
    centreCombo->setMaxVisibleItems(8);
    enableInlineCompletion(centreCombo);
    centreCombo->setEditText(QStringLiteral("cbCentres"));
    place(centreCombo, QRect(80, 45, 73, 21));

    sourceStartLabel = createLabel("Label2", QStringLiteral("Date de début"), QRect(80, 72, 69, 13));
    weekCountLabel = createLabel("Label3", QStringLiteral("Nb de semaines"), QRect(192, 72, 75, 13));
    sourceStartEdit = createDateEdit("eSrcDebut", QPoint(80, 88));
    weekCountEdit = createCountEdit("eSrcSemaines", QPoint(192, 88));
    sourceEndLabel = createLabel("Label4", QStringLiteral("Date de fin"), QRect(80, 112, 53, 13));
    sourceEndEdit = createDateEdit("eSrcFin", QPoint(80, 128));
    // Disabled, so the date can be read but not typed; it still has a place in the tab chain.
    sourceEndEdit->setEnabled(false);
}

// Mirrors the source area 128 pixels further down, in the same two columns: the captions go from
// 72 to 200 and the fields from 88 to 216. Keep the two areas in step when changing either.
void PlanningForm::createDestinationArea()
{
    destinationTitleLabel = createLabel("Label8", QStringLiteral("Destination"), QRect(16, 176, 74, 16));
    destinationTitleLabel->setFont(titleFont_);
    fitToText(destinationTitleLabel);

    destinationStartLabel = createLabel("Label5", QStringLiteral("Date de début"), QRect(80, 200, 69, 13));
    copyCountLabel = createLabel("Label6", QStringLiteral("Nb de copies"), QRect(192, 200, 61, 13));
    destinationStartEdit = createDateEdit("eDstDebut", QPoint(80, 216));
    copyCountEdit = createCountEdit("eDstSemaines", QPoint(192, 216));
    destinationEndLabel = createLabel("Label1", QStringLiteral("Date de fin"), QRect(80, 240, 53, 13));
    destinationEndEdit = createDateEdit("eDstFin", QPoint(80, 256));
    destinationEndEdit->setEnabled(false);
}

void PlanningForm::createButtons()
{
    // Neither button is the default: Enter must not copy, nor undo.
    undoButton = new QPushButton(QStringLiteral("Annuler la copie"), &window_);
    undoButton->setObjectName(QStringLiteral("btnUndo"));
    undoButton->setAutoDefault(false);
    // All three buttons start disabled, so nothing can be launched until code outside the layout
    // enables them.
    undoButton->setEnabled(false);
    // The left edge is 280 - 8 - 96 = 176, so a wider button grows towards "Historique…" and keeps
    // its gap to "GO".
    place(undoButton, QRect(kCopyButton.left() - kButtonGap - kUndoWidth, kCopyButton.top(), kUndoWidth,
                             kCopyButton.height()));

    historyButton = new QPushButton(QStringLiteral("Historique…"), &window_);
    historyButton->setObjectName(QStringLiteral("btnHistorique"));
    historyButton->setAutoDefault(false);
    historyButton->setEnabled(false);
    // Ends at 16 + 80 = 96, which leaves 80 design pixels before the undo button at 176.
    place(historyButton, kHistoryButton);

    copyButton = new QPushButton(QStringLiteral("GO"), &window_);
    copyButton->setObjectName(QStringLiteral("btnCopy"));
    copyButton->setAutoDefault(false);
    copyButton->setDefault(false);
    copyButton->setEnabled(false);
    place(copyButton, kCopyButton);
}

// Screen readers name each field after its label.
void PlanningForm::setUpAccessibility()
{
    centreLabel->setBuddy(centreCombo);
    sourceStartLabel->setBuddy(sourceStartEdit);
    weekCountLabel->setBuddy(weekCountEdit);
    sourceEndLabel->setBuddy(sourceEndEdit);
    destinationStartLabel->setBuddy(destinationStartEdit);
    copyCountLabel->setBuddy(copyCountEdit);
    destinationEndLabel->setBuddy(destinationEndEdit);
    // The captions are the same in both areas, so these names add the "Source" or "Destination"
    // that the eye gets from the titles.
    centreCombo->setAccessibleName(QStringLiteral("Centre source"));
    sourceStartEdit->setAccessibleName(QStringLiteral("Source : date de début"));
    weekCountEdit->setAccessibleName(QStringLiteral("Source : nombre de semaines"));
    sourceEndEdit->setAccessibleName(QStringLiteral("Source : date de fin"));
    destinationStartEdit->setAccessibleName(QStringLiteral("Destination : date de début"));
    copyCountEdit->setAccessibleName(QStringLiteral("Destination : nombre de copies"));
    destinationEndEdit->setAccessibleName(QStringLiteral("Destination : date de fin"));
}

// The disabled end dates sit in the chain but take no focus, so Tab skips them.
void PlanningForm::setUpTabOrder()
{
    // A chain in which each call continues from the widget the previous one placed. Inserting a
    // control means splitting a pair in two, as with historyButton between the copy count and the
    // undo button.
    QWidget::setTabOrder(centreCombo, sourceStartEdit);
    QWidget::setTabOrder(sourceStartEdit, sourceEndEdit);
    QWidget::setTabOrder(sourceEndEdit, weekCountEdit);
    QWidget::setTabOrder(weekCountEdit, destinationStartEdit);
    QWidget::setTabOrder(destinationStartEdit, destinationEndEdit);
    QWidget::setTabOrder(destinationEndEdit, copyCountEdit);
    // The buttons follow their order on the line, from left to right: 16, 176, then 280.
    QWidget::setTabOrder(copyCountEdit, historyButton);
    QWidget::setTabOrder(historyButton, undoButton);
    QWidget::setTabOrder(undoButton, copyButton);
}

// Keeps the right edge in place whatever the length: at scale 1, a width of 60 puts the left side
// at 364 - 60 = 304. The size must be adjusted before the move, which uses the new width. An empty
// text is accepted, as the constructor passes one.
void PlanningForm::showLocalCentre(const QString& centre)
{
    localCentreLabel->setText(centre);
    localCentreLabel->adjustSize();
    localCentreLabel->move(scaled(kLocalCentreRightEdge) - localCentreLabel->width(), localCentreLabel->y());
}

