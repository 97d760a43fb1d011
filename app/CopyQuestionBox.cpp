#include "app/Dialogs.h"

#include "app/WindowTexts.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

// The question before a copy: a question box with the choices it offers.
QMessageBox* buildCopyQuestionBox(const Question& question)
{
    QMessageBox* box = buildQuestionBox(question);
    if (question.offerMissingOnly) {
        // In place of "OK": what to copy, left of "Annuler", which stays the default.
        QAbstractButton* cancel = box->escapeButton();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == WindowTexts::ok()) {
                box->removeButton(button);
                button->deleteLater();
            }
        }
        box->removeButton(cancel);
        box->addButton(WindowTexts::copyMissing(), QMessageBox::ActionRole)
            ->setObjectName(QStringLiteral("copyMissing"));
        box->addButton(WindowTexts::copyAll(), QMessageBox::ActionRole)->setObjectName(QStringLiteral("copyAll"));
        box->addButton(cancel, QMessageBox::ActionRole);
        box->setEscapeButton(cancel);
        box->setDefaultButton(qobject_cast<QPushButton*>(cancel));
    } else {
        // "OK" copies everything, whichever button is the default; beside
        // entries already there, it says so.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == WindowTexts::ok()) {
                button->setObjectName(QStringLiteral("copyAll"));
                if (question.addsBeside)
                    button->setText(WindowTexts::copyBeside());
            }
        }
    }
    if (question.offerReplace) {
        // Beside what the question offers already, left of "Annuler".
        QAbstractButton* cancel = box->escapeButton();
        const bool cancelDefault = box->defaultButton() == cancel;
        box->removeButton(cancel);
        box->addButton(WindowTexts::replace(), QMessageBox::ActionRole)->setObjectName(QStringLiteral("replace"));
        box->addButton(cancel, QMessageBox::ActionRole);
        box->setEscapeButton(cancel);
        if (cancelDefault)
            box->setDefaultButton(qobject_cast<QPushButton*>(cancel));
    }
    if (question.offerSkipHolidays)
        box->setCheckBox(new QCheckBox(WindowTexts::skipHolidays()));
    return box;
}
