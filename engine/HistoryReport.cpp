/*
 * Loads the site settings, opens a connection, and reads the local centre's latest runs inside one
 * read-only transaction. The centre is looked up first because the journal is read for that
 * centre, and the runs then pass through OutcomeTexts::historyTable to be printed in aligned
 * columns. A failure at any of these steps ends in the single catch block, which prints the reason
 * with the settings and server used.
 */
#include "HistoryReport.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "CopyController.h"
#include "JournalInstaller.h"
#include "OutcomeTexts.h"
#include "PlanningSession.h"
#include "SiteSettings.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

namespace {

// Columns as wide as their widest text, two blanks apart.
void printTable(const HistoryTable& table, std::ostream& out)
{
    // Titles set the starting widths and rows can only widen them. Cells beyond the header's
    // column count are ignored here.
    QList<qsizetype> widths;
    for (const QString& title : table.header)
        widths << title.size();
    for (const QStringList& row : table.rows) {
        for (qsizetype column = 0; column < row.size() && column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    const auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            // The last cell stays unpadded, so lines carry no trailing blanks. Padding happens on
            // the QString, before the UTF-8 conversion, so that "é" counts as one character and
            // not two bytes.
            const bool last = column + 1 == cells.size();
            text += last ? cells[column] : cells[column].leftJustified(widths[column] + 2);
        }
        out << text.toStdString() << "\n";
    };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
}

}  // namespace

int printHistory(const std::vector<std::string>& settingsFolders, std::ostream& out)
{
    SiteSettings site = readSiteSettings(settingsFolders);
    db::Connection connection;
    try {
        // Thrown inside the try so that invalid settings are reported the same way as a failed
        // connection. Only the first error is shown.
        if (!site.errors.empty())
            throw std::runtime_error("paramètres invalides.\n" + site.errors.front());
        openToolConnection(connection, site.connection);
        // Must come after the opening, which receives the password as part of site.connection.
        db::wipe(site.connection.password);
        db::Transaction transaction(connection);
        transaction.start(db::TransactionOptions::readOnly());
        const std::string local = duplication::findLocalCentre(transaction);
        out << "Centre local : " << (local.empty() ? std::string("aucun") : local) << "\n";
        History history;
        // A database without a journal is a normal answer: it is tested before the read, which
        // would need those objects, and the exit code stays 0.
        if (!duplication::missingJournalObjects(transaction).empty()) {
            out << "Aucune copie enregistrée : le journal des copies n'existe pas encore dans cette base.\n";
        } else {
            history.journal.state = JournalStatus::State::Available;
            history.entries = duplication::readJournal(transaction, local, CopyController::kHistoryLength);
            if (history.entries.empty())
                out << "Aucune copie enregistrée pour ce centre.\n";
            else
                printTable(OutcomeTexts::historyTable(history), out);
        }
        transaction.rollback();  // nothing was written; nothing is kept
        connection.close();
    } catch (const std::exception& error) {
        out << "L'historique n'a pas pu être lu : " << error.what() << "\n"
            << "Paramètres : " << site.described() << "\nServeur : " << site.connection.server.connectionString()
            << "\n";
        return 1;
    }
    return 0;
}
