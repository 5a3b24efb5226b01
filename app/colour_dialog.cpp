/*
 * Lets the user edit three colours as rows of a list box. The rows hold the edited state:
 * FillColorList loads them from the settings, ChangeColour alters nothing but the row's data, and
 * accept carries the colours over to the settings and the result list. The delegate paints from
 * the same row data, so a changed swatch shows before OK is pressed. accept reads the rows by
 * number, so it depends on the order in which FillColorList adds them.
 */
#include "app/colour_dialog.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/find_list.h"
#include "app/list_colours.h"
#include "settings/options.h"

namespace {

// Kept in each row under kIdRole. The dialog itself finds the colours by row number, which is one
// less than the id.
enum : int { kTextColourId = 1, kBackColourId = 2, kHitColourId = 3 };

// Draws a row: a swatch as wide as the row is high, one pixel inside the
// row, the name after half a swatch of room, a black frame around the
// selected row. Rows are one and a half times as high as "Ｗ".
class CColourRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const int height = option.fontMetrics.boundingRect(QStringLiteral("Ｗ")).height() * 3 / 2;
        // A glyph box 16 pixels high gives a row of 16 * 3 / 2 = 24; a font that reports no height
        // falls back to 20, so that rows stay visible.
        return QSize(option.rect.width(), height > 0 ? height : 20);
    }

    // The base class is not called, so no style highlight is drawn and the frame at the end is the
    // only sign of selection.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect row = option.rect;
        // The view uses one painter for its rows, so the pen set below must not leak into the next
        // one.
        painter->save();
        painter->fillRect(row, option.palette.color(QPalette::Base));
        const int side = row.height() - 2;
        const QRect swatch(row.left() + 1, row.top() + 1, side, side);
        painter->fillRect(swatch, index.data(CColorListBox::kColourRole).value<QColor>());
        // In a row 24 pixels high at left 0 the side is 22, the swatch covers pixels 1 to 22 and
        // the name starts at 22 + 1 + 11 = 34. QRect::right() is the last pixel inside the
        // rectangle, hence the + 1.
        const QRect name(swatch.right() + 1 + side / 2, row.top(), row.width() - side * 3 / 2, row.height());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_Selected) {
            painter->setPen(Qt::black);
            // A one pixel pen draws the right and bottom edges one pixel past the rectangle's
            // size; shrinking it by one keeps the frame inside the row.
            painter->drawRect(row.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

}  // namespace

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent) {
    // The list is passed as parent because setItemDelegate does not take ownership.
    setItemDelegate(new CColourRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Holds because the height depends on the font alone and not on the row's content.
    setUniformItemSizes(true);
}

void CColorListBox::AddColour(int id, const QString& name, const QColor& colour) {
    // Giving the list as parent appends the item to it and makes the list its owner.
    auto* item = new QListWidgetItem(name, this);
    item->setData(kIdRole, id);
    item->setData(kColourRole, colour);
}

QColor CColorListBox::Colour(int row) const {
    // item() returns null for a row out of range; the invalid colour that results is what accept
    // tests for.
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(kColourRole).value<QColor>() : QColor();
}

// The settings and the result list are kept as references and must outlive the dialog.
CColorDlg::CColorDlg(COptions& options, CFindList& list, QWidget* parent)
    : QDialog(parent), m_options(options), m_findList(list), m_list(new CColorListBox(this)) {
    setWindowTitle(QStringLiteral("ｶﾗｰ設定"));
    m_btnChange = new QPushButton(QStringLiteral("変更..."), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ok->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_btnChange);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(300, 160);

    connect(ok, &QPushButton::clicked, this, &CColorDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CColorDlg::reject);
    connect(m_btnChange, &QPushButton::clicked, this, &CColorDlg::ChangeColour);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CColorDlg::UpdateChangeButton);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CColorDlg::ChangeColour);

    FillColorList();
    m_list->setCurrentRow(0);
    UpdateChangeButton();
}

void CColorDlg::FillColorList() {
    m_list->clear();
    m_list->AddColour(kTextColourId, QStringLiteral("テキストカラー"), QColorFromSetting(m_options.frColor));
    m_list->AddColour(kBackColourId, QStringLiteral("背景色"), QColorFromSetting(m_options.bkColor));
    m_list->AddColour(kHitColourId, QStringLiteral("ヒット文字"), QColorFromSetting(m_options.hitBkColor));
}

void CColorDlg::UpdateChangeButton() { m_btnChange->setEnabled(!m_list->selectedItems().isEmpty()); }

void CColorDlg::ChangeColour() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Nothing to change without a selection; first() on an empty list would be undefined.
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.first();
    QColorDialog chooser(item->data(CColorListBox::kColourRole).value<QColor>(), this);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() == QDialog::Accepted) {
        // Changing the item's data makes the view repaint the row; the settings are not touched
        // yet.
        item->setData(CColorListBox::kColourRole, chooser.selectedColor());
    }
}

void CColorDlg::accept() {
    const QColor text = m_list->Colour(0);
    const QColor back = m_list->Colour(1);
    const QColor hit = m_list->Colour(2);
    if (hit.isValid()) {
        m_options.hitBkColor = SettingFromQColor(hit);
        // The dialog edits only the background of the hits, so their text colour is passed on from
        // the settings as it is.
        m_findList.SetHitColours(QColorFromSetting(m_options.hitFrColor), hit, true);
    }
    if (text.isValid()) {
        m_options.frColor = SettingFromQColor(text);
    }
    if (back.isValid()) {
        m_options.bkColor = SettingFromQColor(back);
    }
    // Only this branch reaches QDialog::accept. Otherwise the rows are reloaded from the settings,
    // the message is shown and the dialog stays open.
    if (text.isValid() && back.isValid()) {
        m_findList.SetColours(text, back, true);
        QDialog::accept();
        return;
    }
    FillColorList();
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), QStringLiteral("色指定できませんでした。"), QMessageBox::Ok,
                    this);
    box.exec();
}

bool RunColourDialog(COptions& options, CFindList& list, QWidget* parent) {
    CColorDlg dialog(options, list, parent);
    return dialog.exec() == QDialog::Accepted;
}
