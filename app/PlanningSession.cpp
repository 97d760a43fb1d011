#include "PlanningSession.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "ProcedureInstaller.h"
#include "Query.h"
#include "ScriptRunner.h"
#include "Transaction.h"

PlanningSession::PlanningSession()
    : connection_(std::make_unique<db::Connection>()),
      transaction_(std::make_unique<db::Transaction>(*connection_)),
      query_(std::make_unique<db::Query>(*connection_, *transaction_)),
      procedureScript_(std::make_unique<duplication::ScriptRunner>(*transaction_, duplication::procedureScript()))
{
    connection_->setDBName("127.0.0.1/3050:Q7_Gestion");
    connection_->setDBParams({"user_name=SYSDBA", "lc_ctype=ISO8859_1"});
}

PlanningSession::~PlanningSession()
{
    // The script and query go before the transaction and connection they use.
    procedureScript_.reset();
    query_.reset();
    transaction_.reset();
    connection_.reset();
}

bool PlanningSession::connected() const
{
    return connection_->connected();
}

void PlanningSession::open(const ConnectionSettings& settings)
{
    if (connection_->connected())
        return;
    connection_->setDBName(settings.connectionString());
    connection_->setDBParams({"user_name=SYSDBA", "password=" + settings.password, "lc_ctype=ISO8859_1"});
    connection_->open();
}

bool PlanningSession::close() noexcept
{
    if (!connection_->connected())
        return true;
    try {
        if (transaction_->active())
            transaction_->commit();
        connection_->close();
    } catch (...) {
        // Nothing is reported at close.
    }
    return !connection_->connected();
}

Preparation PlanningSession::prepare()
{
    Preparation found;
    if (!connection_->connected())
        return found;
    try {
        duplication::installDuplicationProcedure(*transaction_, *procedureScript_);
        found.localCentre = duplication::findLocalCentre(*query_);
        found.localCentreFound = true;
        duplication::listSourceCentres(*query_, found.localCentre,
                                       [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
    } catch (const std::exception& error) {
        found.error = error.what();
    }
    return found;
}

void PlanningSession::copy(const duplication::CopyRequest& request, const std::string& localCentre)
{
    duplication::activateContext(*connection_, *transaction_, *query_, localCentre);
    duplication::runDuplication(*transaction_, *query_, request);
}
