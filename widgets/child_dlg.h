// CChildDlg: a page of a dialog made of pages. A page is a frameless
// child widget that is laid into a placeholder of its host (the dialog, or
// a page that holds a smaller page) and fills it. The "OK" and "ｷｬﾝｾﾙ"
// buttons a page carries act for the host dialog: OK is the dialog's
// default button (Enter), Esc cancels the dialog, so a page behaves as the
// dialog it stands in.
#pragma once

#include <QWidget>

class QPushButton;

class CChildDlg : public QWidget {
    Q_OBJECT

public:
    // `templateId` names the page (the page ids of the dialogs); the page
    // stays a window of its own until it is placed.
    CChildDlg(int templateId, QWidget* host);

    int TemplateId() const { return m_nTemplate; }

    // Lays the page into `placeholder` (a widget of the host) so that it
    // covers it, and shows it; `newHost`, when given, becomes the host.
    void Place(QWidget* placeholder, QWidget* newHost = nullptr);

    // The page's first control in tab order, or nullptr.
    QWidget* FirstControl() const;

protected:
    // The page's "OK" (the dialog's default button) and "ｷｬﾝｾﾙ"; they
    // confirm or cancel the dialog the page belongs to.
    QPushButton* MakeOkButton();
    QPushButton* MakeCancelButton();

private:
    int m_nTemplate;
    QWidget* m_pHost;
    QPushButton* m_ok = nullptr;
};
