#include "app/PlanningForm.h"

#include "app/CountEdit.h"
#include "app/DateEdit.h"
#include "app/NamedComboBox.h"
#include "app/WindowTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// How the form is read and walked: the names a screen reader says, and the
// order Tab follows.

// Screen readers name each field after its label.
void PlanningForm::setUpAccessibility()
{
    centreLabel->setBuddy(centreCombo);
    sourceStartLabel->setBuddy(sourceStartEdit);
    weekCountLabel->setBuddy(weekCountEdit);
    sourceEndLabel->setBuddy(sourceEndEdit);
    destinationStartLabel->setBuddy(destinationStartEdit);
    copyCountLabel->setBuddy(copyCountEdit);
    destinationEndLabel->setBuddy(destinationEndEdit);
    using namespace WindowTexts;
    centreCombo->setAccessibleName(sourceCentreName());
    sourceStartEdit->setAccessibleName(sourceField(startDateName()));
    weekCountEdit->setAccessibleName(sourceField(weekCountName()));
    sourceEndEdit->setAccessibleName(sourceField(endDateName()));
    destinationStartEdit->setAccessibleName(destinationField(startDateName()));
    copyCountEdit->setAccessibleName(destinationField(copyCountName()));
    destinationEndEdit->setAccessibleName(destinationField(endDateName()));
    // A screen reader reads the text box that has the focus, inside the field.
    centreCombo->lineEdit()->setAccessibleName(centreCombo->accessibleName());
    for (DateEdit* field : {sourceStartEdit, sourceEndEdit, destinationStartEdit, destinationEndEdit})
        field->lineEdit()->setAccessibleName(field->accessibleName());
    for (CountEdit* field : {weekCountEdit, copyCountEdit})
        field->findChild<QLineEdit*>()->setAccessibleName(field->accessibleName());
}

// The disabled end dates sit in the chain but take no focus, so Tab skips them.
void PlanningForm::setUpTabOrder()
{
    QWidget::setTabOrder(centreCombo, sourceStartEdit);
    QWidget::setTabOrder(sourceStartEdit, sourceEndEdit);
    QWidget::setTabOrder(sourceEndEdit, weekCountEdit);
    QWidget::setTabOrder(weekCountEdit, destinationStartEdit);
    QWidget::setTabOrder(destinationStartEdit, destinationEndEdit);
    QWidget::setTabOrder(destinationEndEdit, copyCountEdit);
    QWidget::setTabOrder(copyCountEdit, historyButton);
    QWidget::setTabOrder(historyButton, undoButton);
    QWidget::setTabOrder(undoButton, copyButton);
}
