// The window's controls and where they sit: design positions in pixels at 96
// dots per inch, scaled with the font on other screens.
#include "MainWindow.h"

#include "ApplicationErrorBox.h"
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

// Design pixels, like the other sizes here: they reach the screen through scaled(), so 368 by 319
// holds at scale 1.
constexpr int kClientWidth = 368;
constexpr int kClientHeight = 319;
constexpr int kFontPixels = 11;
constexpr int kTitlePixels = 13;
// Divisor of the scale: a font measured 26 pixels high gives 26 / 13 = 2, and the 368-pixel width
// becomes 736.
constexpr int kDesignLineHeight = 13;
// The local centre's label is held by its right edge, as its text varies in length;
// showLocalCentre() works back from here.
constexpr int kLocalCentreRightEdge = 364;
constexpr QSize kDateEditSize(95, 21);
constexpr QSize kCountEditSize(73, 21);
constexpr QRect kCopyButton(280, 280, 75, 25);
// "Annuler la copie" sits left of "GO", on its line and of its height.
constexpr int kUndoWidth = 96;
// Goes into the undo button's position: 280 - 8 - 96 = 176, so that button covers 176 to 271 and
// "GO" starts after the gap, at 280.
constexpr int kButtonGap = 8;

// Zero means no override. It is shared by all windows and read in setUpWindow(), so a value has to
// be set before the window is laid out.
double dpiOverride = 0;

// Labels grow to fit their text: a face a little wider than the one the layout
// was drawn with must not clip them.
void fitToText(QLabel* label)
{
    // Takes the larger of each dimension and so never shrinks a label: 45 by 16 with a hint of 52
    // by 14 becomes 52 by 16. The hint depends on the label's current font, so a font change calls
    // for another pass.
    const QSize hint = label->sizeHint();
    label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

}  // namespace

// Zero or a negative value goes back to the screen's own resolution.
void MainWindow::setScreenDpiForTesting(double dpi)
{
    dpiOverride = dpi;
}

// Adding 0.5 before the cast rounds to the nearest pixel for the positive values used here: 75 at
// scale 1.25 is 93.75, then 94.25, then 94.
int MainWindow::scaled(int designPixels) const
{
    return static_cast<int>(designPixels * scale_ + 0.5);
}

// Position and size are rounded separately, so a right edge may land a pixel away from the scaled
// one: x 16 and width 45 at scale 1.3 give 21 + 59 = 80, while 61 alone scales to 79.
void MainWindow::place(QWidget* widget, const QRect& designGeometry)
{
    widget->setGeometry(scaled(designGeometry.x()), scaled(designGeometry.y()), scaled(designGeometry.width()),
                        scaled(designGeometry.height()));
}

// Has to run before the create functions: they place controls with scale_, measure labels in the
// window's font and use titleFont_ for the titles.
void MainWindow::setUpWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Duplication de semaine de planning"));
    QPalette buttonFace = palette();
    // The window's background takes the colour of the buttons; auto-fill makes the widget paint
    // it.
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    // Fonts follow the screen's resolution; the layout follows the font.
    ensureTahomaFont();
    QFont font(QStringLiteral("Tahoma"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The override comes first, then the primary screen, then 96 when there is no screen.
    const double dpi = dpiOverride > 0 ? dpiOverride : screen ? screen->logicalDotsPerInch() : 96.0;
    // Within half a dot of 96 the design is used as drawn: 96.3 keeps the 11-pixel font and leaves
    // scale_ untouched.
    const bool otherResolution = dpi > 0 && qAbs(dpi - 96.0) > 0.5;
    // At 144 dots per inch, 11 * 1.5 = 16.5 is rounded to 17 pixels, and the title's 19.5 to 20.
    font.setPixelSize(otherResolution ? qRound(kFontPixels * dpi / 96.0) : kFontPixels);
    // Measured from the font rather than taken from the resolution, because font sizes are rounded
    // and the controls must hold the real text: a height of 21 gives 21 / 13, about 1.62, even at
    // 144 dots per inch.
    if (otherResolution)
        scale_ = QFontMetrics(font).height() / static_cast<double>(kDesignLineHeight);
    setFont(font);

    titleFont_ = font;
    titleFont_.setPixelSize(otherResolution ? qRound(kTitlePixels * dpi / 96.0) : kTitlePixels);
    titleFont_.setBold(true);

    resize(scaled(kClientWidth), scaled(kClientHeight));
}

// The window is the parent, so it owns the label and passes on its font. Fitting comes after
// placing, since place() would set the size back to the drawn one.
QLabel* MainWindow::createLabel(const char* objectName, const QString& text, const QRect& designGeometry)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    place(label, designGeometry);
    fitToText(label);
    return label;
}

// Callers give a position alone; the size is common to all date fields, which keeps them aligned.
DateEdit* MainWindow::createDateEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new DateEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kDateEditSize));
    return edit;
}

CountEdit* MainWindow::createCountEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new CountEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kCountEditSize));
    return edit;
}

void MainWindow::createSourceArea()
{
    sourceTitleLabel_ = createLabel("Label7", QStringLiteral("Source"), QRect(16, 8, 45, 16));
    sourceTitleLabel_->setFont(titleFont_);
    // Fitted a second time: createLabel() measured the text in the ordinary font, and the title's
    // is larger and bold.
    fitToText(sourceTitleLabel_);

    // Starts at 364 - 31 = 333. Fitting may push its right edge further out; showLocalCentre()
    // brings it back when it sets the real text.
    localCentreLabel_ = createLabel("lCentre", QStringLiteral("centre"), QRect(kLocalCentreRightEdge - 31, 8, 31, 13));
    localCentreLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);

    centreLabel_ = createLabel("Label9", QStringLiteral("Centre"), QRect(80, 29, 33, 13));
    centreCombo_ = new QComboBox(this);
    centreCombo_->setObjectName(QStringLiteral("cbCentres"));
    // Has to come before setEditText() below, which needs the line edit that an editable box
    // creates. With NoInsert, a typed centre is not added to the list.
    centreCombo_->setEditable(true);
    centreCombo_->setInsertPolicy(QComboBox::NoInsert);
    centreCombo_->setMaxVisibleItems(8);
    enableInlineCompletion(centreCombo_);
    centreCombo_->setEditText(QStringLiteral("cbCentres"));
    place(centreCombo_, QRect(80, 45, 73, 21));

    sourceStartLabel_ = createLabel("Label2", QStringLiteral("Date de début"), QRect(80, 72, 69, 13));
    weekCountLabel_ = createLabel("Label3", QStringLiteral("Nb de semaines"), QRect(192, 72, 75, 13));
    sourceStartEdit_ = createDateEdit("eSrcDebut", QPoint(80, 88));
    weekCountEdit_ = createCountEdit("eSrcSemaines", QPoint(192, 88));
    sourceEndLabel_ = createLabel("Label4", QStringLiteral("Date de fin"), QRect(80, 112, 53, 13));
    sourceEndEdit_ = createDateEdit("eSrcFin", QPoint(80, 128));
    // Displayed but not open to typing.
    sourceEndEdit_->setEnabled(false);
}

// Repeats the source area's fields 128 pixels lower, in the same columns at 80 and 192: the start
// date moves from 88 to 216, the end date from 128 to 256. A change to one area's spacing should
// be carried to the other.
void MainWindow::createDestinationArea()
{
    destinationTitleLabel_ = createLabel("Label8", QStringLiteral("Destination"), QRect(16, 176, 74, 16));
    destinationTitleLabel_->setFont(titleFont_);
    fitToText(destinationTitleLabel_);

    destinationStartLabel_ = createLabel("Label5", QStringLiteral("Date de début"), QRect(80, 200, 69, 13));
    copyCountLabel_ = createLabel("Label6", QStringLiteral("Nb de copies"), QRect(192, 200, 61, 13));
    destinationStartEdit_ = createDateEdit("eDstDebut", QPoint(80, 216));
    copyCountEdit_ = createCountEdit("eDstSemaines", QPoint(192, 216));
    destinationEndLabel_ = createLabel("Label1", QStringLiteral("Date de fin"), QRect(80, 240, 53, 13));
    destinationEndEdit_ = createDateEdit("eDstFin", QPoint(80, 256));
    destinationEndEdit_->setEnabled(false);
}

void MainWindow::createButtons()
{
    // Neither button is the default: Enter must not copy, nor undo.
    undoButton_ = new QPushButton(QStringLiteral("Annuler la copie"), this);
    undoButton_->setObjectName(QStringLiteral("btnUndo"));
    undoButton_->setAutoDefault(false);
    // Disabled from the start, like "GO" below; settle() enables them according to the session's
    // state.
    undoButton_->setEnabled(false);
    place(undoButton_, QRect(kCopyButton.left() - kButtonGap - kUndoWidth, kCopyButton.top(), kUndoWidth,
                             kCopyButton.height()));

    copyButton_ = new QPushButton(QStringLiteral("GO"), this);
    copyButton_->setObjectName(QStringLiteral("btnCopy"));
    copyButton_->setAutoDefault(false);
    copyButton_->setDefault(false);
    copyButton_->setEnabled(false);
    place(copyButton_, kCopyButton);
}

// Screen readers name each field after its label.
void MainWindow::setUpAccessibility()
{
    centreLabel_->setBuddy(centreCombo_);
    sourceStartLabel_->setBuddy(sourceStartEdit_);
    weekCountLabel_->setBuddy(weekCountEdit_);
    sourceEndLabel_->setBuddy(sourceEndEdit_);
    destinationStartLabel_->setBuddy(destinationStartEdit_);
    copyCountLabel_->setBuddy(copyCountEdit_);
    destinationEndLabel_->setBuddy(destinationEndEdit_);
    // Spoken names are given besides the labels because both areas use the same captions: "Date de
    // début" alone would not tell source from destination.
    centreCombo_->setAccessibleName(QStringLiteral("Centre source"));
    sourceStartEdit_->setAccessibleName(QStringLiteral("Source : date de début"));
    weekCountEdit_->setAccessibleName(QStringLiteral("Source : nombre de semaines"));
    sourceEndEdit_->setAccessibleName(QStringLiteral("Source : date de fin"));
    destinationStartEdit_->setAccessibleName(QStringLiteral("Destination : date de début"));
    copyCountEdit_->setAccessibleName(QStringLiteral("Destination : nombre de copies"));
    destinationEndEdit_->setAccessibleName(QStringLiteral("Destination : date de fin"));
}

// The disabled end dates sit in the chain but take no focus, so Tab skips them.
void MainWindow::setUpTabOrder()
{
    // Each call puts its second widget right after its first, so the pairs form a chain and their
    // order matters. A new control has to be linked to both its neighbours.
    setTabOrder(centreCombo_, sourceStartEdit_);
    setTabOrder(sourceStartEdit_, sourceEndEdit_);
    setTabOrder(sourceEndEdit_, weekCountEdit_);
    setTabOrder(weekCountEdit_, destinationStartEdit_);
    setTabOrder(destinationStartEdit_, destinationEndEdit_);
    setTabOrder(destinationEndEdit_, copyCountEdit_);
    setTabOrder(copyCountEdit_, undoButton_);
    setTabOrder(undoButton_, copyButton_);
}

// Attached only once every control holds its initial value, so that no rule
// runs while the window is built. Whatever escapes a handler reaches the
// default error box.
void MainWindow::connectSignals()
{
    // Wraps a slot in a lambda that holds this and the member pointer by value, so it outlives
    // this function. Passing this as the context to connect() ends the connections with the
    // window.
    auto guarded = [this](void (MainWindow::*slot)()) { return [this, slot] { runGuarded([&] { (this->*slot)(); }); }; };
    connect(sourceStartEdit_, &DateEdit::changed, this, guarded(&MainWindow::onSourceChanged));
    connect(weekCountEdit_, &CountEdit::changed, this, guarded(&MainWindow::onSourceChanged));
    connect(destinationStartEdit_, &DateEdit::changed, this, guarded(&MainWindow::onDestinationChanged));
    connect(copyCountEdit_, &CountEdit::changed, this, guarded(&MainWindow::onDestinationChanged));
    connect(undoButton_, &QPushButton::clicked, this, guarded(&MainWindow::onUndoClicked));
    connect(copyButton_, &QPushButton::clicked, this, guarded(&MainWindow::onCopyClicked));
}

void MainWindow::showLocalCentre(const QString& centre)
{
    // The order matters: the new width is known only after the text is set and the size adjusted.
    // At scale 1, a label 50 pixels wide moves to 364 - 50 = 314; its height on the window does
    // not change.
    localCentreLabel_->setText(centre);
    localCentreLabel_->adjustSize();
    localCentreLabel_->move(scaled(kLocalCentreRightEdge) - localCentreLabel_->width(), localCentreLabel_->y());
}
