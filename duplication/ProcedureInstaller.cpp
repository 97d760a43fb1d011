#include "ProcedureInstaller.h"

#include "ScriptRunner.h"
#include "Transaction.h"

namespace duplication {

void installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script)
{
    if (transaction.active())
        transaction.commit();
    transaction.setParams(db::kWaitSet);
    if (!transaction.active())
        transaction.start();
    script.executeFromStatement(1);
    if (transaction.active())
        transaction.commit();
    transaction.setParams(db::kNoWaitSet);
    if (!transaction.active())
        transaction.start();
}

}  // namespace duplication
