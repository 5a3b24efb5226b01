#include "app/pelmor_view.h"

#include <QFontDialog>
#include <QVBoxLayout>

#include "app/list_font.h"
#include "app/result_pane.h"
#include "settings/options.h"

CPelmorView::CPelmorView(COptions& options, QWidget* parent)
    : QWidget(parent), m_options(options), m_layout(new QVBoxLayout(this)), m_font(ListFontFromSettings(options)) {
    setObjectName(QStringLiteral("view"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
}

void CPelmorView::SetPane(IResultPane* pane) {
    if (m_pane) {
        delete m_pane->Widget();
    }
    m_pane = pane;
    m_layout->addWidget(pane->Widget());
    pane->SetListFont(m_font);
    pane->SetColours(ColourFromValue(ColourFromText(m_options.frColor.View())),
                     ColourFromValue(ColourFromText(m_options.bkColor.View())), false);
    pane->SetHeaderVisible(m_options.HeaderBar != 0);
    setFocusProxy(pane->Widget());
}

void CPelmorView::SetDisplayType(EDisplayType type) { m_pane->SetDisplayType(type); }

void CPelmorView::Fold(bool pathsOpen, bool filesOpen) { m_pane->SetExpansion(pathsOpen, filesOpen); }

void CPelmorView::Sort(int key) { m_pane->Sort(key); }

void CPelmorView::ClearSelection() { m_pane->ClearSelection(); }

void CPelmorView::ToggleHeaderBar() {
    m_options.HeaderBar = m_options.HeaderBar ? 0 : 1;
    m_pane->SetHeaderVisible(m_options.HeaderBar != 0);
    m_pane->Widget()->setFocus();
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
    m_pane->SetListFont(m_font);
    return true;
}
