#include "HistoryDialog.h"

#include "WindowTexts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const HistoryTable& table, QWidget* parent)
    : QDialog(parent), table_(table), list_(new QTableWidget(this)),
      undoButton_(new QPushButton(WindowTexts::undoThisRun(), this))
{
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
    }
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->resizeColumnsToContents();

    undoButton_->setObjectName(QStringLiteral("btnAnnulerCopie"));
    undoButton_->setAutoDefault(false);
    auto* close = new QPushButton(WindowTexts::close(), this);
    close->setObjectName(QStringLiteral("btnFermer"));
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(undoButton_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(list_, &QTableWidget::itemSelectionChanged, this, &HistoryDialog::updateUndoButton);
    connect(undoButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (!table.rows.isEmpty())
        list_->selectRow(0);
    updateUndoButton();
    list_->setFocus();

    // Every column readable, within the screen.
    int width = list_->verticalHeader()->width() + 2 * list_->frameWidth() + 40;
    for (int column = 0; column < list_->columnCount(); ++column)
        width += list_->columnWidth(column);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(width, available.width() * 9 / 10), std::min(480, available.height() * 8 / 10));
}

std::optional<int> HistoryDialog::chosenRow() const
{
    const int row = list_->currentRow();
    if (row < 0 || row >= table_.undoable.size() || !list_->selectionModel()->hasSelection())
        return std::nullopt;
    return row;
}

void HistoryDialog::updateUndoButton()
{
    const std::optional<int> row = chosenRow();
    undoButton_->setEnabled(row && table_.undoable[*row]);
}
