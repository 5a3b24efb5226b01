// The frame shared by the four entry dialogs: the name field under
// "ｴﾝﾄﾘｰ名称", optionally the keyword content under "ｷｰﾜｰﾄﾞ内容", and the
// column of buttons at the right: the default button (add or change), the
// second one (insert or delete) and "ｷｬﾝｾﾙ".
#pragma once

#include <QDialog>

class CKeywordContentEdit;
class QBoxLayout;
class QLineEdit;
class QPushButton;

class CEntryDlgFrame : public QDialog {
    Q_OBJECT

public:
    // The caption and the two buttons' captions with their access keys.
    CEntryDlgFrame(const QString& title, const char* firstButton, const char* secondButton, QWidget* parent);

    QLineEdit* NameEdit() const { return m_name; }

protected:
    // The keyword content field (the keyword dialogs).
    void AddContentField();
    // A note under the fields.
    void AddNote(const QString& note);
    // Calls NameEdited now and after every edit of the name.
    void WatchName();
    virtual void NameEdited() {}

    QLineEdit* m_name = nullptr;               // 318
    CKeywordContentEdit* m_content = nullptr;  // 421
    QPushButton* m_first = nullptr;            // 1
    QPushButton* m_second = nullptr;           // 319

private:
    QBoxLayout* m_fields = nullptr;
};
