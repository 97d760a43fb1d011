#include "InlineCompletion.h"

#include <QComboBox>
#include <QLineEdit>

void enableInlineCompletion(QComboBox* box)
{
    box->setCompleter(nullptr);
    QLineEdit* edit = box->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit](const QString& text) {
        // Complete only when a character went in at the end of the text, never
        // after a deletion (the text typed so far did not grow).
        if (text.isEmpty() || edit->cursorPosition() != text.size())
            return;
        const QString before = edit->property("completionTyped").toString();
        edit->setProperty("completionTyped", text);
        if (text.size() <= before.size() && before.startsWith(text, Qt::CaseInsensitive))
            return;
        for (int i = 0; i < box->count(); ++i) {
            const QString item = box->itemText(i);
            if (item.startsWith(text, Qt::CaseInsensitive)) {
                edit->setText(item);
                edit->setSelection(static_cast<int>(text.size()), static_cast<int>(item.size() - text.size()));
                return;
            }
        }
    });
}
