#pragma once
// A colour box of the preferences: the standard colours, "Default", "None"
// and a last entry "Over..." that opens the colour dialog (through the prompt
// service). Its value is a Windows colour value; a value that no fixed entry
// holds (a chosen colour, a system colour) is shown as an entry of its own
// and comes back unchanged.
#include <QComboBox>

class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(const char *name, QWidget *parent = nullptr);

    int Value() const { return value_; }
    // Shows the value (no valueChanged).
    void SetValue(int color);

signals:
    // The user chose another value.
    void valueChanged(int color);

private:
    void OnActivated(int index);
    int OverIndex() const { return count() - 1; }
    int value_ = 0;
};
