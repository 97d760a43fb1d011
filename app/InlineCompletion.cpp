/*
 * Completes the text typed in a combo box with the first item that starts with it, whatever the
 * case. Only a printable character that leaves the cursor at the end triggers it, so Backspace can
 * remove the proposed ending without its coming back.
 */
#include "app/InlineCompletion.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class CompletingLineEdit : public QLineEdit {
public:
    explicit CompletingLineEdit(QComboBox* box) : QLineEdit(box), box_(box) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        const QString typed = event->text();
        const bool insertedCharacter = !typed.isEmpty() && typed.at(0).isPrint() && text() != before;
        if (insertedCharacter && cursorPosition() == text().size())
            complete();
    }

private:
    void complete()
    {
        const QString typed = text();
        for (int i = 0; i < box_->count(); ++i) {
            const QString item = box_->itemText(i);
            if (item.startsWith(typed, Qt::CaseInsensitive)) {
                setText(item);
                // "ab" matching "Abcd" selects 2 characters from position 2, which the next key
                // typed replaces.
                setSelection(static_cast<int>(typed.size()), static_cast<int>(item.size() - typed.size()));
                return;
            }
        }
    }

    QComboBox* box_;
};

}  // namespace

void enableInlineCompletion(QComboBox* box)
{
    box->setCompleter(nullptr);
    box->setLineEdit(new CompletingLineEdit(box));
    // setLineEdit() gives the new field Qt's default completer, which would compete with this one.
    box->setCompleter(nullptr);
}
