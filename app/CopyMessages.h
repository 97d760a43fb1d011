#pragma once

#include "Dialogs.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace duplication {
struct CopyRequest;
struct CopyPreview;
}  // namespace duplication
struct UndoResult;

// The French texts that tell what a run will do and what it did. Numbers
// carry a narrow no-break space between thousands, dates read dd/mm/yyyy.
namespace CopyMessages {

QString number(std::int64_t value);
// "1 entrée", "412 entrées".
QString entries(std::int64_t count);

// "Copier le planning ?", and below it the source, the copies and warnings.
Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today);
// When the source weeks hold nothing to copy.
QString nothingToCopy(const duplication::CopyRequest& request);
// Below "Copie terminée".
QString created(std::int64_t count);

Question undoQuestion(std::int64_t created);
// "Copie annulée : …", and a second line for entries changed since the run.
QString undone(const UndoResult& result);

}  // namespace CopyMessages
