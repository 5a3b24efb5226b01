"""Word lists for the benchmark corpus.

Plain Japanese (kanji, hiragana, full-width and half-width katakana) and
English words. The query words of the benchmark are deliberately absent
from these lists: they are planted by the generator at known rates, so the
expected number of hit lines is known exactly.
"""

KANJI_WORDS = """
文書 資料 会議 報告 設計 開発 試験 結果 確認 変更 仕様 要件 管理 運用 保守 障害
対応 作業 予定 進捗 課題 担当 部署 営業 経理 人事 総務 契約 顧客 製品 価格 見積
請求 納品 在庫 発注 出荷 品質 改善 提案 方針 計画 目標 実績 売上 利益 費用 予算
期限 日程 時間 場所 東京 大阪 名古屋 福岡 札幌 横浜 京都 神戸 本社 支店 工場 倉庫
事務所 社員 部長 課長 係長 主任 社長 役員 議事録 手順書 説明書 一覧表 申請書 通知
連絡 相談 依頼 承認 決定 記録 保存 削除 追加 更新 登録 表示 印刷 送信 受信 入力
出力 処理 実行 停止 開始 終了 設定 環境 機能 性能 速度 容量 領域 画面 文字 漢字
言語 日本語 英語 翻訳 辞書 単語 文章 段落 行数 情報 通信 回線 電話 郵便 住所 氏名
番号 年度 四月 十二月 月曜日 金曜日 午前 午後 明日 昨日 今週 来月 問題 原因 影響
範囲 条件 方法 手段 目的 理由 意見 質問 回答 説明 研究 技術 科学 経済 社会 歴史
地域 市場 業界 企業 組織 関係 状況 全体 部分 一部 以上 以下 注意 重要 必要 可能
簡単 複雑 正確 安全 便利 自動 手動 標準 特別 最新 最初 最後 春 夏 秋 冬 山 川 海
空 雨 雪 花 鳥 風 月 星 道 町 村 駅 橋 店 家 車 船 本 紙 机 窓 門 庭
""".split()

HIRAGANA_WORDS = """
は が を に で と の へ も から まで より や か ね よ
します しました されます してください です でした ある あります ない ません
について による として ため こと もの ところ よう など および または ただし
なお すでに まだ かなり とても すこし いつも ときどき あとで すぐに ここ そこ
これ それ あれ どれ わたし みなさん おねがい ありがとう よろしく きょう あした
""".split()

PARTICLES = "は が を に で と の へ も から まで や".split()

VERB_ENDINGS = """
します。 しました。 されます。 してください。 です。 でした。 があります。
はありません。 を確認しました。 を更新します。 に注意してください。 となります。
が必要です。 を予定しています。 について報告します。 をお願いします。
""".split()

KATAKANA_WORDS = """
データ ファイル システム プログラム サーバー メモリ ディスク ネットワーク
キーワード テキスト ドキュメント フォルダ ディレクトリ パス エラー メッセージ
ウィンドウ メニュー ボタン ダイアログ ユーザー パスワード アカウント ログイン
バックアップ バージョン アップデート インストール ライブラリ コンパイラ
ソフトウェア ハードウェア プリンタ スキャナ モニター キーボード マウス ケーブル
ルーター クラウド セキュリティ プロジェクト スケジュール ミーティング レポート
マニュアル テスト リリース チーム リーダー メンバー コスト サービス サポート
カタログ デザイン レイアウト フォント カラー ページ シート グラフ テーブル
レコード フィールド クエリ インデックス キャッシュ バッファ ブロック
パフォーマンス ベンチマーク ヴァイオリン
""".split()

HALFWIDTH_KATAKANA_WORDS = """
ﾃﾞｰﾀ ﾌｧｲﾙ ｼｽﾃﾑ ﾌﾟﾛｸﾞﾗﾑ ｻｰﾊﾞｰ ﾒﾓﾘ ﾃｽﾄ ｶﾀｶﾅ ﾊﾟｿｺﾝ ﾈｯﾄﾜｰｸ ｷｰﾜｰﾄﾞ ﾃﾞｨｽｸ
ｴﾗｰ ﾒｯｾｰｼﾞ ﾊﾞｯｸｱｯﾌﾟ ｿﾌﾄ ﾌﾟﾘﾝﾀ ｺｰﾄﾞ ﾊﾞｰｼﾞｮﾝ ﾎﾟｲﾝﾄ ｳﾞｧｲｵﾘﾝ ｶﾞｲﾄﾞ
""".split()

ENGLISH_WORDS = """
the of and to in is for on with as by at from that this be are was not or an it
data file system program server memory disk network keyword text document folder
directory path error message window menu button dialog user password account login
backup version update install library compiler software hardware printer scanner
monitor keyboard mouse cable router cloud security project schedule meeting report
manual test release team leader member cost service support catalog design layout
font color page sheet graph table record field query index cache buffer block
performance benchmark search find match line character string encoding byte archive
extract compress result list tree sort open close save load read write delete create
check option setting method value number count size date time name type pattern
filter output input process thread quick brown fox jumps over lazy dog customer order
invoice price product stock shipping quality plan target budget office branch factory
warehouse Tokyo Osaka Monday Friday morning afternoon tomorrow yesterday important
necessary possible simple complex correct safe automatic standard special latest
first last Windows Linux PDF CSV HTML XML JSON SQL API
""".split()

PUNCTUATION = "、 。 「 」 （ ） ・ ： ！ ？".split()

FULLWIDTH_DIGITS = "０１２３４５６７８９"

# Folder names; a few are Japanese to exercise name conversion.
FOLDER_WORDS = """
docs reports archive projects minutes sketches drafts data logs mail backup shared
team2020 team2021 sales finance hr legal design qa ops misc old new tmp2 work
資料 議事録 報告書 設計書 仕様書 見積書 契約書 過去ログ
""".split()

FILE_STEMS = """
report memo minutes outline design notes readme summary plan list log mail draft
manual guide faq todo changes release schedule budget invoice order
報告 議事録 仕様 手順 連絡 メモ 一覧 見積
""".split()

EXTENSIONS = ["txt", "txt", "txt", "log", "csv", "md", "ini", "doc.txt"]
