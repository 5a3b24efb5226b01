// The colour dialog of the result list ("ｶﾗｰ設定"): a list of the two list
// colours and the background of the hits ("ヒット文字"), each with a
// swatch, a "変更..." button that changes the selected one through the
// colour chooser, and OK / Cancel. OK writes the colours into the settings
// (frColor, bkColor, hitBkColor) and gives them to the list at once;
// Cancel changes nothing.
#pragma once

#include <QColor>
#include <QDialog>
#include <QListWidget>

class CFindList;
class COptions;
class QPushButton;

// The list of colours: each row a square swatch and the colour's name.
// Row data: the item id (Qt::UserRole) and the colour (Qt::UserRole + 1).
class CColorListBox : public QListWidget {
    Q_OBJECT
public:
    enum : int { kIdRole = Qt::UserRole, kColourRole = Qt::UserRole + 1 };

    explicit CColorListBox(QWidget* parent = nullptr);
    void AddColour(int id, const QString& name, const QColor& colour);
    // The colour of row `row`, or an invalid colour when there is none.
    QColor Colour(int row) const;
};

class CColorDlg : public QDialog {
    Q_OBJECT
public:
    CColorDlg(COptions& options, CFindList& list, QWidget* parent = nullptr);

    CColorListBox* ColourList() const { return m_list; }
    QPushButton* ChangeButton() const { return m_btnChange; }

public slots:
    void accept() override;

private:
    // Refills the three rows from the settings.
    void FillColorList();
    void UpdateChangeButton();
    // Changes the selected row's colour through the colour chooser.
    void ChangeColour();

    COptions& m_options;
    CFindList& m_findList;
    CColorListBox* m_list;
    QPushButton* m_btnChange;
};

// kCmdListColour: runs the dialog; true when it was closed with OK.
bool RunColourDialog(COptions& options, CFindList& list, QWidget* parent);
