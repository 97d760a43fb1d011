/*
 * Lists past runs and lets one be accepted for undo, asking for a run's state only once it is
 * selected. A selection change leads to updateUndoButton, which may send the question and then
 * shows what is known so far; the answer arrives in showState, which writes it into the dialog's
 * own copy of the table and calls updateUndoButton again. The button, the reason and the
 * accessible descriptions are all drawn from that copy, so it has to change before they are
 * refreshed. Sizes are worked out once, at the end of construction.
 */
#include "app/HistoryDialog.h"

#include "app/HistoryChoice.h"
#include "app/WindowTexts.h"

#include <QGuiApplication>
#include <QLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const HistoryTable& table, HistoryStates* states, QWidget* parent, QRect screen)
    : QDialog(parent), table_(table), states_(states), asked_(table.rows.size(), false), list_(new QTableWidget(this)),
      undoButton_(new QPushButton(WindowTexts::undoThisRun(), this)), whyNot_(new QLabel(this))
{
    // The table's reasons follow its rows, whatever built it.
    while (table_.whyNot.size() < table_.rows.size())
        table_.whyNot << QString();
    setObjectName(QStringLiteral("dlgHistorique"));
    setWindowTitle(WindowTexts::historyTitle());
    setWindowModality(Qt::ApplicationModal);

    auto* caption =
        new QLabel(table.rows.isEmpty() ? WindowTexts::historyEmpty() : WindowTexts::historyCaption(), this);
    caption->setBuddy(list_);

    list_->setObjectName(QStringLiteral("historique"));
    list_->setAccessibleName(WindowTexts::historyListName());
    list_->setColumnCount(static_cast<int>(table.header.size()));
    list_->setHorizontalHeaderLabels(table.header);
    list_->setRowCount(static_cast<int>(table.rows.size()));
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < table.rows[row].size(); ++column)
            list_->setItem(row, column, new QTableWidgetItem(table.rows[row][column]));
        describe(row);
    }
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->setVisible(false);
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    undoButton_->setObjectName(QStringLiteral("btnAnnulerCopie"));
    // An auto-default button becomes the dialog's default on taking focus; without this, Enter
    // there would start an undo instead of closing.
    undoButton_->setAutoDefault(false);
    auto* close = new QPushButton(WindowTexts::close(), this);
    close->setObjectName(QStringLiteral("btnFermer"));
    close->setDefault(true);

    whyNot_->setObjectName(QStringLiteral("pourquoiPasAnnuler"));
    whyNot_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(whyNot_, 1);
    buttons->addWidget(undoButton_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // Connected before the first row is selected, so that this selection already asks for its
    // run's state and the answer finds showState listening. The direct call to updateUndoButton
    // further down serves the empty list, where no selection change comes to disable the button.
    connect(list_, &QTableWidget::itemSelectionChanged, this, &HistoryDialog::updateUndoButton);
    if (states_)
        connect(states_, &HistoryStates::known, this, &HistoryDialog::showState);
    connect(undoButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (!table.rows.isEmpty())
        list_->selectRow(0);
    updateUndoButton();
    list_->setFocus();

    if (screen.isEmpty()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    fitWithin(screen);
}

// Every column readable within the screen: at their natural widths when
// they fit, otherwise the widest narrowed all to one width, their text
// wrapped, so that the row grows rather than the table scrolls sideways.
void HistoryDialog::fitWithin(const QRect& screen)
{
    list_->resizeColumnsToContents();
    const QMargins margins = layout()->contentsMargins();
    // The vertical scroll bar's width is set aside even when none shows: with horizontal scrolling
    // off, a bar appearing later would otherwise cover part of the last column.
    const int chrome = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    const int room = screen.width() * 95 / 100 - margins.left() - margins.right() - chrome;
    QList<int> widths;
    for (int column = 0; column < list_->columnCount(); ++column)
        widths << list_->columnWidth(column);
    const auto total = [&](int cap) {
        int sum = 0;
        for (const int width : widths)
            sum += std::min(width, cap);
        return sum;
    };
    int cap = *std::max_element(widths.begin(), widths.end());
    // Lowers the cap until the columns fit, leaving narrower ones alone: widths 100, 300 and 500
    // in a room of 600 stop at 250, as 100 + 250 + 250 = 600. The cap stops at 40 even if the
    // total is still too wide.
    while (cap > 40 && total(cap) > room)
        --cap;
    for (int column = 0; column < list_->columnCount(); ++column)
        list_->setColumnWidth(column, std::min(widths[column], cap));
    // Only after the widths are final, since wrapped text sets the row heights.
    list_->resizeRowsToContents();
    int height = list_->horizontalHeader()->height() + 2 * list_->frameWidth();
    for (int row = 0; row < list_->rowCount(); ++row)
        height += list_->rowHeight(row);
    const int width = total(cap) + chrome + margins.left() + margins.right();
    // What the caption, the buttons and the spacing need around the list.
    const int extra = sizeHint().height() - list_->sizeHint().height();
    // The screen's limit is applied last and wins over the minimum of 240: on 1024 × 768 the
    // dialog is at most 972 wide and 614 high.
    resize(std::min(width, screen.width() * 95 / 100),
           std::min(std::max(height + extra, 240), screen.height() * 8 / 10));
}

// The run selected, however it was (a screen reader selects a row without
// moving the current cell).
std::optional<int> HistoryDialog::chosenRow() const
{
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    const int row = selected.size() == 1 ? selected.first().row() : -1;
    if (row < 0 || row >= table_.undoable.size())
        return std::nullopt;
    return row;
}

// Whichever cell has the focus, the run is read in full.
void HistoryDialog::describe(int row)
{
    QStringList said;
    for (int column = 0; column < table_.rows[row].size() && column < table_.header.size(); ++column)
        said << table_.header[column] + QStringLiteral(" : ") + table_.rows[row][column];
    for (int column = 0; column < table_.rows[row].size(); ++column)
        list_->item(row, column)->setData(Qt::AccessibleDescriptionRole, said.join(QStringLiteral(" ; ")));
}

// The run shown has its state read, once; its undo waits for it.
void HistoryDialog::updateUndoButton()
{
    const std::optional<int> row = chosenRow();
    if (row && states_ && table_.stateToRead.value(*row) && !asked_[*row]) {
        // Marked before asking, so that an answer arriving within ask(), which leads back here
        // through showState, does not send the question twice.
        asked_[*row] = true;
        states_->ask(*row);
    }
    const bool undoable = row && table_.undoable[*row];
    undoButton_->setEnabled(undoable);
    const QString why = row && !undoable ? table_.whyNot.value(*row) : QString();
    whyNot_->setText(why);
    undoButton_->setToolTip(why);
    undoButton_->setAccessibleDescription(why);
}

void HistoryDialog::showState(int row, const QString& state, bool undoable, const QString& whyNot)
{
    if (row < 0 || row >= table_.rows.size() || table_.stateColumn < 0)
        return;
    // The answer may be for a row no longer selected; it is stored all the same, and
    // updateUndoButton shows whatever the current selection calls for.
    table_.undoable[row] = undoable;
    table_.whyNot[row] = whyNot;
    if (!state.isEmpty()) {
        table_.rows[row][table_.stateColumn] = state;
        list_->item(row, table_.stateColumn)->setText(state);
        describe(row);
    }
    updateUndoButton();
}
