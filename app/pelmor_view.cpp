#include "app/pelmor_view.h"

#include <QFontDialog>
#include <QVBoxLayout>

#include "app/find_list.h"
#include "app/list_font.h"
#include "settings/options.h"

CPelmorView::CPelmorView(COptions& options, CListEntryStore& store, CSearchShell& shell, QWidget* parent)
    : QWidget(parent), m_options(options), m_font(ListFontFromSettings(options)) {
    setObjectName(QStringLiteral("view"));
    m_list = new CFindList(store, options, shell, this);
    m_list->setObjectName(QStringLiteral("findList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_list);
}

void CPelmorView::Fold(bool pathsOpen, bool filesOpen) { m_list->SetExpansion(pathsOpen, filesOpen); }

void CPelmorView::ClearSelection() { m_list->ClearSelection(); }

void CPelmorView::ToggleHeaderBar() {
    m_options.HeaderBar = m_options.HeaderBar ? 0 : 1;
    m_list->SetHeaderVisible(m_options.HeaderBar != 0);
    m_list->setFocus();
}

void CPelmorView::ChooseListFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, m_font, this, QString::fromUtf8("ﾘｽﾄﾌｫﾝﾄの変更"));
    if (chosen) {
        ApplyListFont(font);
    }
}

bool CPelmorView::ApplyListFont(const QFont& font) {
    if (!StoreListFont(font, m_options)) {
        return false;
    }
    // Italic and the like last until the program ends; they are not stored.
    m_font = font;
    m_font.setWeight(QFont::Normal);
    m_list->SetListFont(m_font);
    return true;
}
