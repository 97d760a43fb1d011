#pragma once

#include <QComboBox>

// A combo box that screen readers call by its accessible name: the toolkit
// names an editable combo box after its current text on Linux ("1" for the
// centre), which says nothing of what it is. Its value stays the text shown.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};
