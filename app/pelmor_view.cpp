/*
 * Puts the result list and the preview pane into one splitter and keeps the pane in step with the
 * list. A selection change runs UpdatePreview, which gathers the list's hit finder, the archives
 * and the cached documents into one request and hands what ReadPreview returns to the pane. The
 * toggle commands change the flag in the shared settings first and then make the widgets follow
 * it.
 */
#include "app/pelmor_view.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <QFontDialog>
#include <QGuiApplication>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/find_list.h"
#include "app/list_colours.h"
#include "app/list_font.h"
#include "app/preview_pane.h"
#include "opening/preview_lines.h"
#include "results/list_entry_store.h"
#include "settings/options.h"

CPelmorView::CPelmorView(COptions& options, CListEntryStore& store, CSearchShell& shell, QWidget* parent)
    : QWidget(parent), m_options(options), m_store(store), m_font(ListFontFromSettings(options)) {
    setObjectName(QStringLiteral("view"));
    m_list = new CFindList(store, options, shell, this);
    m_list->setObjectName(QStringLiteral("findList"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_list);
    m_preview = new CPreviewPane(m_splitter);
    m_preview->setFont(m_font);
    m_splitter->addWidget(m_preview);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_list);
    connect(m_list, &CFindList::selectionChanged, this, &CPelmorView::UpdatePreview);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // A hidden pane has size 0 in sizes(), so without this test a move could overwrite the
        // kept width with 0.
        if (m_preview->isVisible()) m_options.cxPreview = m_splitter->sizes().value(1);
    });
    // This comes last because it ends in UpdatePreview, which needs both the list and the pane.
    ShowPreview(m_options.fPreview != 0);
}

void CPelmorView::TogglePreview() {
    m_options.fPreview = m_options.fPreview ? 0 : 1;
    ShowPreview(m_options.fPreview != 0);
    m_list->setFocus();
}

void CPelmorView::ShowPreview(bool shown) {
    m_preview->setVisible(shown);
    if (shown && m_options.cxPreview > 0) {
        // The total is at least 100 more than the pane's width, so the list's share never falls
        // below 100 even while the splitter is still narrow. With cxPreview 300 and a splitter of
        // 250 the total is 400 and the sizes are 100 and 300, which QSplitter scales to the room
        // it has.
        const int total = std::max(m_splitter->width(), m_options.cxPreview + 100);
        m_splitter->setSizes({total - m_options.cxPreview, m_options.cxPreview});
    }
    UpdatePreview();
}

void CPelmorView::UpdatePreview() {
    // isVisibleTo, unlike isVisible, is already true while the window itself is not yet shown. A
    // hidden pane costs no reading; ShowPreview calls here again when the pane returns.
    if (!m_preview->isVisibleTo(this)) {
        return;
    }
    const std::optional<uint32_t> selected = m_list->SelectedEntry();
    PreviewRequest request;
    // A negative setting must become 0 before the cast, as -1 would turn into a huge unsigned
    // count.
    request.around = static_cast<unsigned>(std::max(0, m_options.iPreviewLines));
    request.finder = m_list->HitFinder();
    request.access.archives = m_archives;
    request.access.documents = &m_documents.For(m_options);
    request.access.ui.wait = [](bool on) {
        if (on) {
            // Override cursors form a stack, so each call with true needs one with false.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    };
    m_preview->SetHitColours(QColorFromSetting(m_options.hitFrColor), QColorFromSetting(m_options.hitBkColor));
    // The pane is also called without a selection, so that the former document's text is replaced.
    m_preview->Show(selected ? ReadPreview(m_store.Entries(), *selected, request) : PreviewContent());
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
    // The weight is reset as well: a bold font chosen in the dialog appears at normal weight.
    m_font.setWeight(QFont::Normal);
    m_list->SetListFont(m_font);
    m_preview->setFont(m_font);
    return true;
}
