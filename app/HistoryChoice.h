#pragma once

#include "RunSummary.h"

#include <functional>
#include <optional>

class Dialogs;
struct History;

// "Historique des copies" as the user goes through it: the runs shown, one
// of them picked to undo, and the undo's question answered "OK". The run to
// undo; nothing when the user closed the dialog, picked nothing or said no,
// or when the window began to close meanwhile (ending).
std::optional<RunSummary> chooseRunToUndo(Dialogs& dialogs, const History& history,
                                          const std::function<bool()>& ending);
