/*
 * Builds the controls on a window it is handed and keeps the dependent fields in step with the
 * edited ones. The constructor settles scale and fonts first, then creates each area at design
 * coordinates, which place() converts. Nothing reacts to edits until followRules() connects the
 * change signals; from then on a source edit moves the source end and the destination start, whose
 * own change refreshes its label's colour and the destination end. The widgets themselves hold the
 * values: request() and localCentre() read them back, so there is no second copy to maintain.
 */
#include "app/PlanningForm.h"

#include "app/ApplicationErrorBox.h"
#include "app/CountEdit.h"
#include "app/DateEdit.h"
#include "app/InlineCompletion.h"
#include "app/NamedComboBox.h"
#include "engine/model/PeriodRules.h"
#include "engine/texts/RunTexts.h"
#include "app/FormLook.h"
#include "app/WindowAccessible.h"
#include "app/WindowTexts.h"

#include <cmath>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 368;
constexpr int kClientHeight = 319;
// The right edge, not the left, is fixed: showLocalCentre() works out the left one from the text's
// width.
constexpr int kLocalCentreRightEdge = 364;
constexpr QSize kDateEditSize(95, 21);
constexpr QSize kCountEditSize(73, 21);
constexpr QRect kCopyButton(280, 280, 75, 25);
// "Annuler la copie" sits left of "GO", on its line and of its height.
constexpr int kUndoWidth = 96;
constexpr int kButtonGap = 8;
// "Historique…" on the same line, on the left edge of the areas' titles.
constexpr QRect kHistoryButton(16, 280, 80, 25);

// Labels grow to fit their text: a face a little wider than the one the layout
// was drawn with must not clip them.
void fitToText(QLabel* label)
{
    // Only ever enlarges: the design size is the minimum, and a shorter text leaves it as it is.
    const QSize hint = label->sizeHint();
    label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

}  // namespace

PlanningForm::PlanningForm(QWidget& window, Dialogs& dialogs, std::function<QDate()> today, double screenDpi)
    : window_(window), dialogs_(dialogs), today_(std::move(today))
{
    // Must come first: place() needs scale_, and labels are measured in the font the window passes
    // on to its children.
    setUpWindow(screenDpi);
    createSourceArea();
    createDestinationArea();
    createButtons();
    setUpAccessibility();
    setUpTabOrder();
    showLocalCentre(QString());  // its design text is never seen
}

int PlanningForm::scaled(int designPixels) const
{
    // Rounds to the nearest pixel: at scale 1.25 a height of 21 gives 26.25, so 26, and a width of
    // 75 gives 93.75, so 94.
    return static_cast<int>(std::lround(designPixels * scale_));
}

void PlanningForm::place(QWidget* widget, const QRect& designGeometry)
{
    widget->setGeometry(scaled(designGeometry.x()), scaled(designGeometry.y()), scaled(designGeometry.width()),
                        scaled(designGeometry.height()));
}

void PlanningForm::setUpWindow(double screenDpi)
{
    window_.setObjectName(QStringLiteral("frmMain"));
    readAsWindow(window_);
    window_.setWindowTitle(WindowTexts::windowTitle());
    QPalette buttonFace = window_.palette();
    // The window's background takes the palette's button colour, and setAutoFillBackground() below
    // has it painted.
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    window_.setPalette(buttonFace);
    window_.setAutoFillBackground(true);

    const FormLook look = formLookFor(screenDpi);
    scale_ = look.scale;
    window_.setFont(look.font);
    titleFont_ = look.titleFont;
    window_.resize(scaled(kClientWidth), scaled(kClientHeight));
}

QLabel* PlanningForm::createLabel(const char* objectName, const QString& text, const QRect& designGeometry)
{
    auto* label = new QLabel(text, &window_);
    label->setObjectName(QString::fromLatin1(objectName));
    place(label, designGeometry);
    fitToText(label);
    return label;
}

DateEdit* PlanningForm::createDateEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new DateEdit(dialogs_, today_, &window_);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kDateEditSize));
    return edit;
}

CountEdit* PlanningForm::createCountEdit(const char* objectName, const QPoint& designPosition)
{
    auto* edit = new CountEdit(&window_);
    edit->setObjectName(QString::fromLatin1(objectName));
    place(edit, QRect(designPosition, kCountEditSize));
    return edit;
}

void PlanningForm::createSourceArea()
{
    sourceTitleLabel = createLabel("Label7", WindowTexts::source(), QRect(16, 8, 45, 16));
    sourceTitleLabel->setFont(titleFont_);
    // createLabel() measured the text in the window's font, so the size is checked again in the
    // title font.
    fitToText(sourceTitleLabel);

    // Starts at 364 - 31 = 333 so that its 31 pixels end on the fixed right edge.
    localCentreLabel = createLabel("lCentre", QStringLiteral("centre"), QRect(kLocalCentreRightEdge - 31, 8, 31, 13));
    localCentreLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    centreLabel = createLabel("Label9", WindowTexts::centre(), QRect(80, 29, 33, 13));
    centreCombo = new NamedComboBox(&window_);
    centreCombo->setObjectName(QStringLiteral("cbCentres"));
    centreCombo->setEditable(true);
    // Enter in the text field must not add what was typed to the list of centres.
    centreCombo->setInsertPolicy(QComboBox::NoInsert);
    centreCombo->setMaxVisibleItems(8);
    enableInlineCompletion(centreCombo);
    // This text survives showCentres(), which restores whatever was shown, and goes when
    // chooseLocalCentre() runs.
    centreCombo->setEditText(QStringLiteral("cbCentres"));
    place(centreCombo, QRect(80, 45, 73, 21));

    sourceStartLabel = createLabel("Label2", WindowTexts::startDate(), QRect(80, 72, 69, 13));
    weekCountLabel = createLabel("Label3", WindowTexts::weekCount(), QRect(192, 72, 75, 13));
    sourceStartEdit = createDateEdit("eSrcDebut", QPoint(80, 88));
    weekCountEdit = createCountEdit("eSrcSemaines", QPoint(192, 88));
    sourceEndLabel = createLabel("Label4", WindowTexts::endDate(), QRect(80, 112, 53, 13));
    sourceEndEdit = createDateEdit("eSrcFin", QPoint(80, 128));
    // Shown but not editable: the date is computed from the start and the weeks, and request()
    // does not send it.
    sourceEndEdit->setEnabled(false);
}

void PlanningForm::createDestinationArea()
{
    destinationTitleLabel = createLabel("Label8", WindowTexts::destination(), QRect(16, 176, 74, 16));
    destinationTitleLabel->setFont(titleFont_);
    fitToText(destinationTitleLabel);

    destinationStartLabel = createLabel("Label5", WindowTexts::startDate(), QRect(80, 200, 69, 13));
    copyCountLabel = createLabel("Label6", WindowTexts::copyCount(), QRect(192, 200, 61, 13));
    destinationStartEdit = createDateEdit("eDstDebut", QPoint(80, 216));
    copyCountEdit = createCountEdit("eDstSemaines", QPoint(192, 216));
    destinationEndLabel = createLabel("Label1", WindowTexts::endDate(), QRect(80, 240, 53, 13));
    destinationEndEdit = createDateEdit("eDstFin", QPoint(80, 256));
    destinationEndEdit->setEnabled(false);
}

void PlanningForm::createButtons()
{
    // Neither button is the default: Enter must not copy, nor undo.
    undoButton = new QPushButton(WindowTexts::undoButton(), &window_);
    undoButton->setObjectName(QStringLiteral("btnUndo"));
    undoButton->setAutoDefault(false);
    undoButton->setEnabled(false);
    // The left edge is 280 - 8 - 96 = 176, so the button ends at 272, one gap before the copy
    // button. Moving kCopyButton moves this one with it.
    place(undoButton,
          QRect(kCopyButton.left() - kButtonGap - kUndoWidth, kCopyButton.top(), kUndoWidth, kCopyButton.height()));

    historyButton = new QPushButton(WindowTexts::historyButton(), &window_);
    historyButton->setObjectName(QStringLiteral("btnHistorique"));
    historyButton->setAutoDefault(false);
    historyButton->setEnabled(false);
    place(historyButton, kHistoryButton);

    copyButton = new QPushButton(WindowTexts::copyButton(), &window_);
    copyButton->setObjectName(QStringLiteral("btnCopy"));
    copyButton->setAutoDefault(false);
    copyButton->setDefault(false);
    copyButton->setEnabled(false);
    place(copyButton, kCopyButton);
}

void PlanningForm::showLocalCentre(const QString& centre)
{
    localCentreLabel->setText(centre);
    localCentreLabel->setAccessibleName(centre.isEmpty() ? QString() : WindowTexts::localCentreName(centre));
    // The label takes its new width before the move, which depends on it: at scale 1 a text 20
    // pixels wide starts at 364 - 20 = 344. The vertical position is kept.
    localCentreLabel->adjustSize();
    localCentreLabel->move(scaled(kLocalCentreRightEdge) - localCentreLabel->width(), localCentreLabel->y());
}

std::string PlanningForm::localCentre() const
{
    // The label is the only place the centre is stored, so changing how it is displayed would
    // change what the question names.
    return localCentreLabel->text().toStdString();
}

void PlanningForm::showCentres(const QString& localCentre, const QStringList& sourceCentres)
{
    showLocalCentre(localCentre);
    // Saved first because clear() empties the text field, and adding the first item to an empty
    // combo box makes that item current and shows it.
    const QString shown = centreCombo->currentText();
    centreCombo->clear();
    centreCombo->addItem(localCentre);
    centreCombo->addItems(sourceCentres);
    centreCombo->setEditText(shown);
}

void PlanningForm::enableButtons(bool ready, const std::optional<RunSummary>& undoable,
                                 const QString& historyUnavailable)
{
    copyButton->setEnabled(ready);
    undoButton->setEnabled(ready && undoable.has_value());
    // Stays enabled when the history is unavailable, so that a click can say why; the tooltip
    // carries the same reason.
    historyButton->setEnabled(ready);
    historyButton->setToolTip(historyUnavailable);
    undoButton->setToolTip(undoable ? RunTexts::undoQuestion(*undoable).text : QString());
}

void PlanningForm::chooseLocalCentre()
{
    centreCombo->setCurrentIndex(0);
    // showCentres() can leave the first item current under a different text, so the text is set as
    // well as the index.
    centreCombo->setEditText(centreCombo->itemText(0));
}

void PlanningForm::followRules()
{
    // This class is not a QObject, so window_ serves as the context of the connections below,
    // which end with it.
    const auto guarded = [this](void (PlanningForm::*rule)()) {
        return [this, rule] { runGuarded(dialogs_, [&] { (this->*rule)(); }); };
    };
    QObject::connect(sourceStartEdit, &DateEdit::changed, &window_, guarded(&PlanningForm::onSourceChanged));
    // Slots run in the order they were connected: a change of weeks first proposes a new
    // destination start, then the next connection recomputes the destination end from it.
    QObject::connect(weekCountEdit, &CountEdit::changed, &window_, guarded(&PlanningForm::onSourceChanged));
    // The copies' span depends on the weeks too.
    QObject::connect(weekCountEdit, &CountEdit::changed, &window_, guarded(&PlanningForm::updateDestinationEnd));
    QObject::connect(destinationStartEdit, &DateEdit::changed, &window_, guarded(&PlanningForm::onDestinationChanged));
    QObject::connect(copyCountEdit, &CountEdit::changed, &window_, guarded(&PlanningForm::onDestinationChanged));
    // The end fields show the end of the span from the first moment, as
    // after any edit.
    sourceEndEdit->setDate(PeriodRules::periodEnd(sourceStartEdit->date(), weekCountEdit->value()));
    // Only the end dates are filled in here. The destination start keeps its initial value until
    // the first source edit.
    updateDestinationEnd();
}

duplication::CopyRequest PlanningForm::request() const
{
    const auto day = [](const QDate& date) { return db::CalendarDate{date.year(), date.month(), date.day()}; };
    duplication::CopyRequest request;
    // The text field is read, not the selected item, so a centre that is not in the list is passed
    // on as typed.
    request.centre = centreCombo->currentText().toStdString();
    request.sourceStart = day(sourceStartEdit->date());
    request.weeks = weekCountEdit->value();
    request.destinationStart = day(destinationStartEdit->date());
    request.copies = copyCountEdit->value();
    return request;
}

void PlanningForm::onSourceChanged()
{
    // Read once, so that both uses below agree even if midnight passes between them.
    const QDate today = today_();
    sourceEndEdit->setDate(PeriodRules::periodEnd(sourceStartEdit->date(), weekCountEdit->value()));
    // From today to the proposal: each change of the field runs the
    // destination rule, so that its end and label follow the last one.
    destinationStartEdit->setDate(today);
    // Replaces whatever destination start the user had entered: each source edit proposes it anew.
    destinationStartEdit->setDate(PeriodRules::proposedDestinationStart(sourceStartEdit->date(), today));
}

void PlanningForm::onDestinationChanged()
{
    // Red is only a hint and blocks nothing: with a source starting on a Monday and a destination
    // on a Tuesday, request() still returns both dates. Black comes back once the weekdays agree.
    const bool sameWeekday = PeriodRules::sameWeekday(sourceStartEdit->date(), destinationStartEdit->date());
    QPalette palette = destinationStartLabel->palette();
    palette.setColor(QPalette::WindowText, sameWeekday ? QColor(0, 0, 0) : QColor(255, 0, 0));
    destinationStartLabel->setPalette(palette);
    updateDestinationEnd();
}

// The last day of the last copy, the day the question names.
void PlanningForm::updateDestinationEnd()
{
    // Depends on three fields, so a change to any of them has to lead here: the start and the copy
    // count through onDestinationChanged(), the weeks through their own connection.
    destinationEndEdit->setDate(
        PeriodRules::destinationEnd(destinationStartEdit->date(), weekCountEdit->value(), copyCountEdit->value()));
}
