#include "DatabasePreparation.h"

#include "CentreQueries.h"
#include "Errors.h"
#include "JournalInstaller.h"
#include "ProcedureInstaller.h"
#include "Transaction.h"

void prepareDatabase(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                     Preparation& found, JournalStatus& journal)
{
    duplication::installDuplicationProcedure(transaction, procedure);
    journal = {JournalStatus::State::Disabled, {}};
    if (journalWanted) {
        try {
            duplication::installJournal(transaction);
            journal = {JournalStatus::State::Available, {}};
        } catch (const db::ServerError& refused) {
            if (refused.connectionLost())
                throw;
            journal = {JournalStatus::State::Unavailable, refused.what()};
        }
    }
    found.journal = journal;
    db::TransactionScope centres(transaction, db::TransactionOptions::noWait());
    found.localCentre = duplication::findLocalCentre(transaction);
    found.localCentreFound = true;
    duplication::listSourceCentres(transaction, found.localCentre,
                                   [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
    centres.commit();
}
