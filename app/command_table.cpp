/*
 * Holds the menus and commands as constant data, with a search by id and a builder for caption
 * text. A menu and its commands are tied together by the EMenu value alone, and the commands of
 * one menu stand in the order in which they appear there. In each row the enable field is the rule
 * for IsCommandEnabled, while check and checkArgument go together to IsCommandChecked. Adding a
 * command therefore means adding a row, plus a new rule in command_rules when none of the present
 * ones fits.
 */
#include "app/command_table.h"

#include <string>

#include "app/command_ids.h"
#include "results/row_view_commands.h"

namespace {

// EMenu::None has no entry, so a command filed under it, such as kCmdDragServer, appears in none
// of these menus. The list pop-up has neither caption nor access key, as it hangs on no menu bar.
// The access keys of the five main menus must stay different from each other.
constexpr CMenuEntry kMenus[] = {
    {EMenu::File, "ﾌｧｲﾙ", 'F'},      {EMenu::Action, "ｱｸｼｮﾝ", 'A'}, {EMenu::View, "表示", 'V'},
    {EMenu::Options, "ｵﾌﾟｼｮﾝ", 'O'}, {EMenu::Help, "ﾍﾙﾌﾟ", 'H'},    {EMenu::ListPopup, "", 0},
};

// The check argument is a plain int because the sort commands use the same field for their keys 1
// to 5. IsCommandChecked casts the current display type in the same way before it compares, so
// exactly one of the four type commands is checked at a time.
constexpr int kTree = static_cast<int>(EDisplayType::Tree);
constexpr int kByPath = static_cast<int>(EDisplayType::ByPath);
constexpr int kList = static_cast<int>(EDisplayType::List);
constexpr int kByFile = static_cast<int>(EDisplayType::ByFile);

using E = EEnable;
using C = ECheck;

// clang-format off
constexpr CCommandEntry kCommands[] = {
    // id, menu, caption, key, hint, bound key, toolbar, prompt, tooltip, icon, enabled, checked, argument, separator
    {kCmdOpen, EMenu::File, "開く", 'O', "Ctrl+O", "Ctrl+O", 2, "既存のﾀｸﾞﾌｧｲﾙを開く", "ﾀｸﾞﾌｧｲﾙを開く", "tool_open.svg", E::Idle, C::None, 0, false},
    {kCmdSave, EMenu::File, "上書き保存", 'S', "Ctrl+S", "Ctrl+S", 0, "作業中のﾀｸﾞﾌｧｲﾙを上書きして保存", "", "", E::Idle, C::None, 0, false},
    {kCmdSaveAs, EMenu::File, "名前を付けて保存", 'A', "", "", 0, "作業中のﾀｸﾞﾌｧｲﾙを新しい名前で保存", "", "", E::Idle, C::None, 0, true},
    {kCmdLaunchEditor, EMenu::File, "ｴﾃﾞｨﾀ起動", 'E', "", "", 0, "ｴﾃﾞｨﾀを起動します", "", "", E::Always, C::None, 0, false},
    {kCmdAlwaysTop, EMenu::File, "常に手前に表示", 'T', "", "", 1, "ｳｨﾝﾄﾞｳを、一番上に表示", "一番上に表示", "tool_top.svg", E::Always, C::AlwaysTop, 0, true},
    {kCmdRecentFile, EMenu::File, "最新のﾌｧｲﾙ", 0, "", "", 0, "", "", "", E::Always, C::None, 0, true},
    {kCmdExit, EMenu::File, "ｱﾌﾟﾘｹｰｼｮﾝの終了", 'X', "", "", 12, "PelMor を終了します", "PelMor を終了", "tool_exit.svg", E::Idle, C::None, 0, false},

    {kCmdZelk, EMenu::Action, "ｾﾞﾙｸ", 'F', "Ctrl+F", "Ctrl+F", 3, "ﾌｧｲﾙ検索します", "ﾌｧｲﾙ検索", "tool_zelk.svg", E::Idle, C::None, 0, false},
    {kCmdStop, EMenu::Action, "ｾﾞﾙｸ中止", 'S', "Esc", "", 4, "検索を中止します", "検索を中止", "tool_stop.svg", E::Searching, C::None, 0, true},
    {kCmdDocumentView, EMenu::Action, "文書ﾋﾞｭｰ", 'O', "", "", 0, "関連ｱﾌﾟﾘｹｰｼｮﾝでｵｰﾌﾟﾝ", "", "", E::FileOrLineSelected, C::None, 0, false},
    {kCmdEditorView, EMenu::Action, "ｴﾃﾞｨﾀ強制ﾋﾞｭｰ", 'E', "", "", 6, "ｴﾃﾞｨﾀでｵｰﾌﾟﾝ", "ｴﾃﾞｨﾀでｵｰﾌﾟﾝ", "tool_view.svg", E::FileOrLineSelected, C::None, 0, false},
    {kCmdNextHit, EMenu::Action, "次のﾋｯﾄ行", 'N', "F3", "F3", 0, "次のﾋｯﾄ行を選択", "", "", E::Entries, C::None, 0, false},
    {kCmdPreviousHit, EMenu::Action, "前のﾋｯﾄ行", 'P', "Shift+F3", "Shift+F3", 0, "前のﾋｯﾄ行を選択", "", "", E::Entries, C::None, 0, false},
    {kCmdClearSelection, EMenu::Action, "ﾘｽﾄ選択ｸﾘｱ", 'C', "", "", 5, "ﾘｽﾄ項目を未選択状態にする", "ﾘｽﾄ選択ｸﾘｱ", "tool_pickup.svg", E::RowSelected, C::None, 0, true},
    {kCmdTextOutput, EMenu::Action, "ﾃｷｽﾄ出力", 'T', "Ctrl+T", "Ctrl+T", 0, "ﾀｸﾞﾃｷｽﾄ出力＆編集する", "ﾃｷｽﾄ出力", "", E::IdleEntries, C::None, 0, false},

    {kCmdFoldPaths, EMenu::View, "ﾊﾟｽ格納", 'P', "Ctrl+P", "Ctrl+P", 7, "検索結果を、ﾊﾟｽへ格納", "ﾊﾟｽへ格納", "tool_fold_path.svg", E::IdleEntries, C::None, 0, false},
    {kCmdFoldFiles, EMenu::View, "ﾌｧｲﾙ格納", 'L', "Ctrl+A", "Ctrl+A", 8, "検索結果を、ﾌｧｲﾙへ格納", "ﾌｧｲﾙへ格納", "tool_fold_file.svg", E::IdleEntries, C::None, 0, false},
    {kCmdShowAll, EMenu::View, "全て表示", 'A', "", "", 9, "検索結果を、全て表示", "全て表示", "tool_all.svg", E::IdleEntries, C::None, 0, true},
    {kCmdPreview, EMenu::View, "ﾌﾟﾚﾋﾞｭｰ", 'V', "F4", "F4", 0, "選択したﾋｯﾄ行の前後をﾌﾟﾚﾋﾞｭｰ表示/非表示", "", "", E::Always, C::Preview, 0, false},
    {kCmdHeaderBar, EMenu::View, "ﾍｯﾀﾞｰﾊﾞｰ", 'H', "", "", 0, "ﾍｯﾀﾞｰ ﾊﾞｰの表示/非表示", "", "", E::Always, C::HeaderBar, 0, false},
    {kCmdToolBar, EMenu::View, "ﾂｰﾙﾊﾞｰ", 'T', "", "", 0, "ﾂｰﾙ ﾊﾞｰの表示/非表示", "", "", E::Always, C::ToolBar, 0, false},
    {kCmdStatusBar, EMenu::View, "ｽﾃｰﾀｽﾊﾞｰ", 'S', "", "", 0, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示", "", "", E::Always, C::StatusBar, 0, true},
    {kCmdListFont, EMenu::View, "ﾘｽﾄﾌｫﾝﾄの変更", 'O', "", "", 0, "ﾘｽﾄﾌｫﾝﾄの変更", "", "", E::Idle, C::None, 0, false},
    {kCmdListColour, EMenu::View, "ﾘｽﾄｶﾗｰ変更", 'C', "", "", 0, "ﾘｽﾄｶﾗｰの変更", "ﾘｽﾄｶﾗｰ変更", "", E::Idle, C::None, 0, false},

    {kCmdSearchIcon, EMenu::Options, "検索時ｱｲｺﾝ", 'I', "", "", 0, "検索時ｱｲｺﾝ表示", "", "", E::Idle, C::SearchIcon, 0, false},
    {kCmdKeywordEdit, EMenu::Options, "ｷｰﾜｰﾄﾞ登録編集", 'K', "", "", 0, "キーワードを登録編集します", "", "", E::Idle, C::None, 0, false},
    {kCmdOptions, EMenu::Options, "ｵﾌﾟｼｮﾝ設定", 'N', "Ctrl+N", "Ctrl+N", 10, "ｵﾌﾟｼｮﾝを設定します", "ｵﾌﾟｼｮﾝ設定", "tool_options.svg", E::Idle, C::None, 0, true},
    {kCmdSearchLog, EMenu::Options, "検索ﾛｸﾞ", 'G', "Ctrl+L", "Ctrl+L", 0, "検索ログを表示します", "", "", E::Idle, C::None, 0, false},

    {kCmdHelp, EMenu::Help, "目次", 'C', "F1", "F1", 11, "ｵﾝﾗｲﾝﾍﾙﾌﾟの表示", "ｵﾝﾗｲﾝﾍﾙﾌﾟ", "tool_help.svg", E::Idle, C::None, 0, true},
    {kCmdAbout, EMenu::Help, "ﾊﾞｰｼﾞｮﾝ情報(PelMor)", 'A', "", "", 0, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示", "", "", E::Always, C::None, 0, false},

    {kCmdTreeType, EMenu::ListPopup, "ﾂﾘｰﾀｲﾌﾟ", 'T', "", "", 0, "検索結果をﾂﾘｰ表示", "", "", E::Entries, C::DisplayType, kTree, false},
    {kCmdListType, EMenu::ListPopup, "ﾘｽﾄﾀｲﾌﾟ", 'L', "", "", 0, "検索結果をﾘｽﾄ表示", "", "", E::Entries, C::DisplayType, kList, false},
    {kCmdPathType, EMenu::ListPopup, "ﾊﾟｽ分類ﾀｲﾌﾟ", 'A', "", "", 0, "ﾊﾟｽで分類して検索結果を表示", "", "", E::Entries, C::DisplayType, kByPath, false},
    {kCmdFileType, EMenu::ListPopup, "ﾌｧｲﾙ分類ﾀｲﾌﾟ", 'E', "", "", 0, "ﾌｧｲﾙで分類して検索結果を表示", "", "", E::Entries, C::DisplayType, kByFile, true},
    {kCmdSortName, EMenu::ListPopup, "名前順", 'N', "", "", 0, "ﾌｧｲﾙ名順に、検索結果を並べ変える [Esc]で中止", "", "", E::IdleEntries, C::SortKey, 1, false},
    {kCmdSortExt, EMenu::ListPopup, "拡張子順", 'K', "", "", 0, "拡張子順に、検索結果を並べ変える [Esc]で中止", "", "", E::IdleEntries, C::SortKey, 2, false},
    {kCmdSortSize, EMenu::ListPopup, "ｻｲｽﾞ順", 'S', "", "", 0, "ｻｲｽﾞ順に、検索結果を並べ変える [Esc]で中止", "", "", E::IdleEntries, C::SortKey, 3, false},
    {kCmdSortDate, EMenu::ListPopup, "日付順", 'D', "", "", 0, "日付順に、検索結果を並べ変える [Esc]で中止", "", "", E::IdleEntries, C::SortKey, 4, false},
    {kCmdSortCount, EMenu::ListPopup, "件数順", 'C', "", "", 0, "ﾋｯﾄ行の多い順に、検索結果を並べ変える [Esc]で中止", "", "", E::IdleEntries, C::SortKey, 5, false},

    {kCmdDragServer, EMenu::None, "", 0, "", "", 0, "ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ･ｻｰﾊﾞｰ機能のON/OFF", "", "", E::Always, C::DragServer, 0, false},
};
// clang-format on

}  // namespace

std::span<const CMenuEntry> MenuTable() { return kMenus; }

// The rows keep some rules that a new one must respect. Access keys differ within each menu. The
// toolbar positions 1 to 12 are each used once, in step with kToolbarButtonCount, and their rows
// all name an icon. The positions do not follow the order of the rows: kCmdOpen comes first but
// has position 2, while kCmdAlwaysTop has position 1, so a toolbar has to be ordered by number.
std::span<const CCommandEntry> CommandTable() { return kCommands; }

// Goes through the rows from the top, which is cheap for some forty of them. The pointer leads
// into the constant table, so it stays valid for the whole run and must not be freed; a caller has
// to test it for null.
const CCommandEntry* FindCommand(unsigned id) {
    for (const CCommandEntry& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

// Neither caption nor hint may be null; an empty string stands for "none". An ampersand inside the
// caption would be read by Qt as an access key mark, since it is copied unchanged. kCmdRecentFile,
// with access key 0 and no hint, comes out as its bare caption.
std::string MenuCaption(const char* caption, char accessKey, const char* hint) {
    std::string text = caption;
    if (accessKey) {
        text += "(&";
        text += accessKey;
        text += ')';
    }
    // The hint is display text only and binds nothing. kCmdStop is the one row where it differs
    // from the bound key: its caption ends in "(&S)", a tab and "Esc", while its key field is
    // empty.
    if (*hint) {
        text += '\t';
        text += hint;
    }
    return text;
}
