/*
 * Prints the local centre's recorded runs as a plain text table, and turns a failure into a
 * message and exit code 1. After the settings are read and a connection opened, one read-only
 * transaction serves to find the local centre, check the journal's objects and read the entries.
 * Only a complete journal is read; a missing or partial one gets a sentence in its place and still
 * counts as success. RunTexts builds the table, and printTable lays it out.
 */
#include "engine/terminal/HistoryReport.h"

#include "duplication/CentreQueries.h"
#include "db/Connection.h"
#include "duplication/JournalInstaller.h"
#include "duplication/ToolRights.h"
#include "engine/texts/RunTexts.h"
#include "engine/model/SessionResults.h"
#include "engine/texts/SettingsTexts.h"
#include "engine/settings/SiteSettings.h"
#include "engine/terminal/TerminalText.h"
#include "engine/settings/ToolConnection.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

namespace {

// Columns as wide as their widest text, two blanks apart.
void printTable(const HistoryTable& table, std::ostream& out)
{
    QList<qsizetype> widths;
    for (const QString& title : table.header)
        widths << title.size();
    // Cells are measured as they will be printed, after printable() has replaced control
    // characters. A cell beyond the header's columns has no width to raise and is passed over.
    for (const QStringList& row : table.rows) {
        for (qsizetype column = 0; column < row.size() && column < widths.size(); ++column)
            widths[column] =
                std::max(widths[column], QString::fromStdString(printable(row[column].toStdString())).size());
    }
    const auto line = [&](QStringList cells) {
        for (QString& cell : cells)
            cell = QString::fromStdString(printable(cell.toStdString()));
        QString text;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const bool last = column + 1 == cells.size();
            // With a widest text of 10, a cell is padded to 12. The last one is left as it is, so
            // lines end without padding.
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
    namespace T = SettingsTexts;
    SiteSettings site = readSiteSettings(settingsFolders);
    db::Connection connection;
    try {
        // Thrown rather than printed here, so that invalid settings end in the same message as
        // other failures. Only the first error is told.
        if (!site.errors.empty())
            throw std::runtime_error(std::string(T::kCheckSettingsInvalid) + "\n" + site.errors.front());
        openToolConnection(connection, site.connection);
        // Nothing below needs the password once the connection is open.
        db::wipe(site.connection.password);
        db::Transaction transaction(connection);
        // Nothing is written; nothing is kept.
        db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
        const std::string local = duplication::findLocalCentre(transaction);
        out << printable(T::checkHeading("Centre local", local.empty() ? std::string(T::kNone) : local)) << "\n";
        if (!site.journalWanted)
            out << T::kHistoryNotRecorded << "\n";
        History history;
        const std::vector<std::string> missing = duplication::missingJournalObjects(transaction);
        // Three cases: as many missing as the journal has objects means no journal, some missing
        // means a partial one, none missing means it can be read. If there were five objects,
        // five, two and none missing would take the three branches in turn.
        if (missing.size() == duplication::journalObjects().size()) {
            // Where a workstation would make it at its start, whether the
            // database lets it, tried and rolled back.
            std::optional<std::string> refused;
            if (site.journalWanted && duplication::mayInstall(transaction)) {
                // The trial needs a transaction of its own, since the one above is read-only.
                db::Transaction trying(connection);
                refused = duplication::journalRefusal(trying);
            }
            if (refused)
                out << T::kHistoryJournalRefused << "\n" << printable(T::indented(*refused), true) << "\n";
            else
                out << T::kHistoryNoJournal << "\n";
        } else if (!missing.empty()) {
            // A journal made by an earlier version: the program adds what it
            // lacks at its next start, or the installation does.
            out << T::historyJournalIncomplete(missing) << "\n";
        } else {
            history.journal.state = JournalStatus::State::Available;
            history.entries = duplication::readJournal(transaction, local, kHistoryLength);
            if (history.entries.empty()) {
                out << T::kHistoryNoRun << "\n";
            } else {
                // As the window's list, no entry of the planning is read: a
                // run neither undone nor empty is said made.
                HistoryTable table = RunTexts::historyTable(history);
                bool unread = false;
                // Done before printTable runs, so that the column's width counts the words put in.
                for (int row = 0; row < table.rows.size(); ++row) {
                    if (table.stateToRead.value(row)) {
                        table.rows[row][table.stateColumn] = QString::fromUtf8(T::kHistoryMade);
                        unread = true;
                    }
                }
                printTable(table, out);
                if (unread)
                    out << T::kHistoryStatesInWindow << "\n";
            }
        }
        connection.close();
    } catch (const ConnectionRefused& refused) {
        // The remedy comes first and the server's own words follow, indented. Line breaks are kept
        // because the message is built of several lines.
        out << printable(
                   T::historyUnreadable(refused.fix, site.described(), site.connection.server.connectionString()) +
                       "\n" + T::indented(refused.what()),
                   true)
            << "\n";
        return 1;
    } catch (const std::exception& error) {
        out << printable(
                   T::historyUnreadable(error.what(), site.described(), site.connection.server.connectionString()),
                   true)
            << "\n";
        return 1;
    }
    return 0;
}
