<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Messages</name>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>「%1」に書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot read &apos;%1&apos;: %2</source>
        <translation>「%1」を読み込めません: %2</translation>
    </message>
    <message>
        <source>cannot read &apos;%1&apos;: the file is larger than 1 GB, the limit for a record</source>
        <translation>「%1」を読み込めません: 棋譜の上限 1 GB を超えるファイルです</translation>
    </message>
    <message>
        <source>%1: the file does not name its character set; it was read as %2</source>
        <translation>%1: 文字コードの指定がないため、%2 として読み込みました</translation>
    </message>
    <message>
        <source>%1: the character set &quot;%2&quot; is not known</source>
        <translation>%1: 文字コード「%2」は使えません</translation>
    </message>
    <message>
        <source>%1: the text is not in the character set &quot;%2&quot; that the file names; it was read as %3</source>
        <translation>%1: ファイルが指定する文字コード「%2」で書かれていないため、%3 として読み込みました</translation>
    </message>
    <message>
        <source>%1: the character set &quot;%2&quot; is not known; the text was read as %3</source>
        <translation>%1: 文字コード「%2」は使えないため、%3 として読み込みました</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1 の %2 行目: %3</translation>
    </message>
    <message>
        <source>%1: not a %2 game record</source>
        <translation>%1: %2 の棋譜ではありません</translation>
    </message>
    <message>
        <source>%1: the file ends at line %2 before the end of the game (\GE); the moves up to there were read</source>
        <translation>%1: 対局の終わり (\GE) の前、%2 行目でファイルが終わっています。そこまでの着手を読み込みました</translation>
    </message>
    <message>
        <source>%1: not an SGF game record</source>
        <translation>%1: SGF の棋譜ではありません</translation>
    </message>
    <message>
        <source>%1: not a game of Go (the SGF game type is %2)</source>
        <translation>%1: 囲碁の棋譜ではありません (SGF のゲーム種別 %2)</translation>
    </message>
    <message>
        <source>%1: board size %2 is not supported (square boards of 2 to 19 only)</source>
        <translation>%1: 盤の大きさ %2 には対応していません (2 から 19 路の正方形の盤のみ)</translation>
    </message>
    <message>
        <source>%1: board size %2 is not supported (2 to 19)</source>
        <translation>%1: 盤の大きさ %2 には対応していません (2 から 19 路)</translation>
    </message>
    <message>
        <source>%1: 1 move with a point off the board or unreadable read as a pass</source>
        <translation>%1: 盤外または読めない位置の着手 1 手をパスとして読み込みました</translation>
    </message>
    <message>
        <source>%1: %2 moves with a point off the board or unreadable read as passes</source>
        <translation>%1: 盤外または読めない位置の着手 %2 手をパスとして読み込みました</translation>
    </message>
    <message>
        <source>%1: 1 stone with a point off the board or unreadable left out</source>
        <translation>%1: 盤外または読めない位置の石 1 個を省きました</translation>
    </message>
    <message>
        <source>%1: %2 stones with a point off the board or unreadable left out</source>
        <translation>%1: 盤外または読めない位置の石 %2 個を省きました</translation>
    </message>
    <message>
        <source>%1: the komi %2 was read as %3</source>
        <translation>%1: コミ %2 を %3 として読み込みました</translation>
    </message>
    <message>
        <source>%1: the file holds %2 games; there is no game %3</source>
        <translation>%1: ファイルには %2 局しかありません。%3 局目はありません</translation>
    </message>
    <message>
        <source>%1: the file holds %2 games: only one is imported</source>
        <translation>%1: ファイルには %2 局あります。読み込むのは 1 局だけです</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is %2 text, not CP932: it was converted, and is saved as CP932</source>
        <translation>「%1」は CP932 ではなく %2 のテキストです。変換して読み込み、CP932 で保存します</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is empty: it is not a game record</source>
        <translation>「%1」は空のファイルです。棋譜ではありません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a game record: it holds no [Header] section and no moves</source>
        <translation>「%1」は棋譜ではありません: [Header] の節も着手もありません</translation>
    </message>
    <message>
        <source>%1: a character in this game is kept in a form that older programs show as a code (%3)</source>
        <translation>%1: この棋譜の一部の文字は、古いプログラムでは記号の列 (%3) として表示される形で保存されます</translation>
    </message>
    <message>
        <source>%1: some characters in this game (%2) are kept in a form that older programs show as codes, such as %3</source>
        <translation>%1: この棋譜の一部の文字 (%2 字) は、古いプログラムでは %3 のような記号の列として表示される形で保存されます</translation>
    </message>
    <message>
        <source>cannot open the library index &apos;%1&apos;: %2</source>
        <translation>ライブラリの索引「%1」を開けません: %2</translation>
    </message>
    <message>
        <source>the library index &apos;%1&apos; is a symbolic link; it is not opened, so that nothing is written through it</source>
        <translation>ライブラリの索引「%1」はシンボリックリンクです。リンク先に書き込まないよう、開きません</translation>
    </message>
    <message>
        <source>cannot open the library index &apos;%1&apos;</source>
        <translation>ライブラリの索引「%1」を開けません</translation>
    </message>
    <message>
        <source>the library index &apos;%1&apos; is not usable and cannot be moved aside: %2</source>
        <translation>ライブラリの索引「%1」は使えず、別名に移すこともできません: %2</translation>
    </message>
    <message>
        <source>The library index &apos;%1&apos; was moved to &apos;%2&apos; because it is damaged (%3); a new index is built.</source>
        <translation>ライブラリの索引「%1」が壊れているため (%3)、「%2」に移しました。新しい索引を作ります。</translation>
    </message>
    <message>
        <source>The library index &apos;%1&apos; was moved to &apos;%2&apos; because it was made by a newer version of the program (layout %3); a new index is built.</source>
        <translation>ライブラリの索引「%1」は新しい版のプログラムで作られたため (形式 %3)、「%2」に移しました。新しい索引を作ります。</translation>
    </message>
    <message>
        <source>not a date: &apos;%1&apos; (use yyyy, yyyy-mm or yyyy-mm-dd)</source>
        <translation>日付ではありません: 「%1」 (yyyy, yyyy-mm, yyyy-mm-dd の形で書きます)</translation>
    </message>
    <message>
        <source>%1: 1 stone placed after the first move is not shown: the editor places stones only before the first move; the file keeps it, and saving keeps it</source>
        <translation>%1: 初手より後に置かれた石 1 個は盤に表示されません (石を置けるのは初手の前だけです)。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: %2 stones placed after the first move are not shown: the editor places stones only before the first move; the file keeps them, and saving keeps them</source>
        <translation>%1: 初手より後に置かれた石 %2 個は盤に表示されません (石を置けるのは初手の前だけです)。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: 1 point emptied after the first move (AE) is not shown: the editor empties points only before the first move; the file keeps it, and saving keeps it</source>
        <translation>%1: 初手より後に空けられた点 (AE) 1 か所は盤に表示されません (点を空けられるのは初手の前だけです)。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: %2 points emptied after the first move (AE) are not shown: the editor empties points only before the first move; the file keeps them, and saving keeps them</source>
        <translation>%1: 初手より後に空けられた点 (AE) %2 か所は盤に表示されません (点を空けられるのは初手の前だけです)。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: 1 variation is not shown: the editor shows at most %3 figures of a record; the file keeps it, and saving keeps it</source>
        <translation>%1: 変化 1 つは表示されません: 一つの棋譜で表示できる図は %3 までです。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: %2 variations are not shown: the editor shows at most %3 figures of a record; the file keeps them, and saving keeps them</source>
        <translation>%1: 変化 %2 個は表示されません: 一つの棋譜で表示できる図は %3 までです。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: the marks of 1 move are not shown: the editor shows at most %3 figures of a record; the file keeps them, and saving keeps them</source>
        <translation>%1: 1 手の記号は表示されません: 一つの棋譜で表示できる図は %3 までです。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: the marks of %2 moves are not shown: the editor shows at most %3 figures of a record; the file keeps them, and saving keeps them</source>
        <translation>%1: %2 手の記号は表示されません: 一つの棋譜で表示できる図は %3 までです。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: 1 variation is not shown: nested variations repeat the moves of the lines around them, and the diagrams of a record hold at most %3 stones and moves; the file keeps it, and saving keeps it</source>
        <translation>%1: 変化 1 つは表示されません: 入れ子の変化は外側の手順を繰り返すため、棋譜の変化図に収まる石と着手 (最大 %3) を超えました。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>%1: %2 variations are not shown: nested variations repeat the moves of the lines around them, and the diagrams of a record hold at most %3 stones and moves; the file keeps them, and saving keeps them</source>
        <translation>%1: 変化 %2 個は表示されません: 入れ子の変化は外側の手順を繰り返すため、棋譜の変化図に収まる石と着手 (最大 %3) を超えました。ファイルには残り、保存しても残ります</translation>
    </message>
    <message>
        <source>the search has %1 different words; at most %2 are looked for at once</source>
        <translation>検索語が %1 個あります。一度に探せるのは %2 個までです</translation>
    </message>
</context>
<context>
    <name>TBoardSearchPanel</name>
    <message>
        <source>Whole board, or an area such as A1:G7</source>
        <translation>盤全体、または A1:G7 のような範囲</translation>
    </message>
    <message>
        <source>A&amp;nywhere</source>
        <translation>どこでも(&amp;N)</translation>
    </message>
    <message>
        <source>The pattern may stand anywhere on the board</source>
        <translation>形が盤上のどこにあってもよい</translation>
    </message>
    <message>
        <source>S&amp;wap colours</source>
        <translation>白黒を入れ替える(&amp;W)</translation>
    </message>
    <message>
        <source>Also find the games with Black and White exchanged</source>
        <translation>黒と白を入れ替えた対局も探します</translation>
    </message>
    <message>
        <source>Search &amp;Board</source>
        <translation>盤面を検索(&amp;B)</translation>
    </message>
    <message>
        <source>Find the games that reached the position shown on the board (or its area)</source>
        <translation>盤に表示している局面 (またはその範囲) が現れた対局を探します</translation>
    </message>
    <message>
        <source>&amp;Area:</source>
        <translation>範囲(&amp;A):</translation>
    </message>
    <message>
        <source>Drag over the board to mark the area of a pattern; right-click a point of the area to make its content not matter (or matter again). Other points of the area must hold what the board shows, empty ones staying empty.</source>
        <translation>盤の上をドラッグすると形の範囲を指定できます。範囲内の点を右クリックすると、その点の内容を問わなくなります (もう一度で元に戻ります)。範囲内のほかの点は盤に表示されているとおりでなければならず、空点は空点のままです。</translation>
    </message>
    <message>
        <source>The next move in the area: Enter or a double-click plays it and searches the games found again</source>
        <translation>範囲内の次の一手: Enter またはダブルクリックで打ち、見つかった対局の中から探し直します</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次の手</translation>
    </message>
    <message>
        <source>Enter or a double-click opens the game at that move</source>
        <translation>Enter またはダブルクリックでその手の局面を開きます</translation>
    </message>
    <message>
        <source>%v of %m games</source>
        <translation>%m 局中 %v 局</translation>
    </message>
    <message>
        <source>Cancel Search</source>
        <translation>検索を中止</translation>
    </message>
    <message>
        <source>No board to search from.</source>
        <translation>検索のもとになる盤面がありません。</translation>
    </message>
    <message>
        <source>Not an area of the board: %1 (two corners, such as A1:G7)</source>
        <translation>盤の範囲ではありません: %1 (A1:G7 のように二つの隅で指定します)</translation>
    </message>
    <message>
        <source>searching...</source>
        <translation>検索中...</translation>
    </message>
    <message numerus="yes">
        <source>%n game(s)</source>
        <translation>
            <numerusform>%n 局</numerusform>
        </translation>
    </message>
    <message>
        <source>Black %1%</source>
        <translation>黒 %1%</translation>
    </message>
    <message numerus="yes">
        <source>%n game(s) found</source>
        <translation>
            <numerusform>%n 局見つかりました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n searched</source>
        <translation>
            <numerusform>%n 局を検索</numerusform>
        </translation>
    </message>
    <message>
        <source>the first %1 listed</source>
        <translation>最初の %1 局を表示</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>中止しました</translation>
    </message>
</context>
<context>
    <name>TFigurePanel</name>
    <message>
        <source>Figures of this move</source>
        <translation>この手の図</translation>
    </message>
    <message>
        <source>Back to the game</source>
        <translation>本譜に戻る</translation>
    </message>
    <message>
        <source>Show the game again at the diagram&apos;s move (Escape)</source>
        <translation>図の手の本譜の局面に戻ります (Escape)</translation>
    </message>
    <message>
        <source>Diagram %1</source>
        <translation>参考図 %1</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>記号</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>Game (move %1)</source>
        <translation>本譜 (%1 手目)</translation>
    </message>
</context>
<context>
    <name>TFormEngines</name>
    <message>
        <source>Engines</source>
        <translation>エンジン</translation>
    </message>
    <message>
        <source>Go engines that speak GTP: a name and the command that starts the engine (run without a shell), for example &quot;gnugo --mode gtp --level 1&quot; or &quot;katago gtp -model M -config C&quot;.</source>
        <translation>GTP を話す碁のエンジン: 名前と、エンジンを起動するコマンド (シェルを通さずに実行します)。例: &quot;gnugo --mode gtp --level 1&quot;、&quot;katago gtp -model M -config C&quot;。</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>コマンドライン</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>削除(&amp;R)</translation>
    </message>
</context>
<context>
    <name>TFormHeaderInfo</name>
    <message>
        <source>Game Information</source>
        <translation>対局情報</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>日本</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Pair Go</source>
        <translation>ペア碁</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Black won</source>
        <translation>黒勝ち</translation>
    </message>
    <message>
        <source>Drew</source>
        <translation>持碁</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>対局中</translation>
    </message>
    <message>
        <source>Adjourned</source>
        <translation>打ち掛け</translation>
    </message>
    <message>
        <source>No Game</source>
        <translation>無勝負</translation>
    </message>
    <message>
        <source>Both Lost</source>
        <translation>両負け</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>目数</translation>
    </message>
    <message>
        <source>Resign</source>
        <translation>中押し</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>棄権</translation>
    </message>
    <message>
        <source>Rule (2 moves)</source>
        <translation>反則 (二手打ち)</translation>
    </message>
    <message>
        <source>Rule (Ko)</source>
        <translation>反則 (コウ取り)</translation>
    </message>
    <message>
        <source>Rule (Remove)</source>
        <translation>反則 (打ち上げ)</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>時間切れ</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>表題</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Spend</source>
        <translation>消費</translation>
    </message>
    <message>
        <source>Game time</source>
        <translation>持ち時間</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>ルール</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>Komi</source>
        <translation>コミ</translation>
    </message>
    <message>
        <source>Moves</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Writer</source>
        <translation>記録</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>著作権</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>備考</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>氏名</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>段位</translation>
    </message>
    <message>
        <source>These characters cannot be stored in a record file and were replaced by &quot;?&quot;: </source>
        <translation>次の文字は棋譜ファイルに保存できないため「?」に置き換えました: </translation>
    </message>
    <message>
        <source>The date &quot;%1&quot; is not complete or not a date. Enter year, month and day (yyyy/mm/dd), or clear the box.</source>
        <translation>日付「%1」は不完全か日付ではありません。年・月・日 (yyyy/mm/dd) を入力するか、欄を空にしてください。</translation>
    </message>
    <message>
        <source>White won</source>
        <translation>白勝ち</translation>
    </message>
    <message>
        <source>Rule (illegal move)</source>
        <translation>反則 (着手禁止点)</translation>
    </message>
    <message>
        <source>Rule (Others)</source>
        <translation>反則 (その他)</translation>
    </message>
    <message>
        <source>Unknown result</source>
        <translation>結果不明</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>対局(&amp;G)</translation>
    </message>
    <message>
        <source>E&amp;vent and Rules</source>
        <translation>棋戦とルール(&amp;V)</translation>
    </message>
</context>
<context>
    <name>TFormLibrary</name>
    <message>
        <source>Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Search names, title, event, place and comments</source>
        <translation>対局者名・表題・棋戦・場所・コメントを検索</translation>
    </message>
    <message>
        <source>Black or White</source>
        <translation>黒または白</translation>
    </message>
    <message>
        <source>yyyy-mm-dd</source>
        <translation>yyyy-mm-dd</translation>
    </message>
    <message>
        <source>Any result</source>
        <translation>すべての結果</translation>
    </message>
    <message>
        <source>Black won</source>
        <translation>黒勝ち</translation>
    </message>
    <message>
        <source>White won</source>
        <translation>白勝ち</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>持碁</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>&amp;Player:</source>
        <translation>対局者(&amp;P):</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>開始日(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>終了日(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;Result:</source>
        <translation>結果(&amp;R):</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>追加(&amp;A)...</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>削除(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>Add a folder of records to the library</source>
        <translation>棋譜のフォルダをライブラリに追加</translation>
    </message>
    <message>
        <source>Remove the selected folder and its games from the library</source>
        <translation>選んだフォルダとその対局をライブラリから削除</translation>
    </message>
    <message>
        <source>Index the folders again: new, changed and removed files</source>
        <translation>フォルダを索引し直す: 新しいファイル・変更されたファイル・削除されたファイル</translation>
    </message>
    <message>
        <source>%v of %m files</source>
        <translation>%v / %m ファイル</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message numerus="yes">
        <source>%n game(s)</source>
        <translation>
            <numerusform>%n 局</numerusform>
        </translation>
    </message>
    <message>
        <source>dates are written yyyy, yyyy-mm or yyyy-mm-dd</source>
        <translation>日付は yyyy, yyyy-mm, yyyy-mm-dd の形で書きます</translation>
    </message>
    <message>
        <source>indexing...</source>
        <translation>索引を作成中...</translation>
    </message>
    <message>
        <source>Black: %1</source>
        <translation>黒: %1</translation>
    </message>
    <message>
        <source>White: %1</source>
        <translation>白: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n move(s)</source>
        <translation>
            <numerusform>%n 手</numerusform>
        </translation>
    </message>
    <message>
        <source>Not loaded: %1</source>
        <translation>読み込めませんでした: %1</translation>
    </message>
    <message>
        <source>Add a Folder to the Library</source>
        <translation>ライブラリにフォルダを追加</translation>
    </message>
    <message>
        <source>The library holds at most %1 folders.</source>
        <translation>ライブラリに登録できるフォルダは %1 個までです。</translation>
    </message>
    <message>
        <source>wait until indexing ends to remove a folder</source>
        <translation>フォルダを削除するには索引の作成が終わるまでお待ちください</translation>
    </message>
    <message>
        <source>looking for records...</source>
        <translation>棋譜を探しています...</translation>
    </message>
    <message>
        <source>cancelling...</source>
        <translation>取り消し中...</translation>
    </message>
    <message>
        <source>indexing failed</source>
        <translation>索引の作成に失敗しました</translation>
    </message>
    <message>
        <source>%1 files: %2 added, %3 updated, %4 removed, %5 not loaded</source>
        <translation>%1 ファイル: 追加 %2、更新 %3、削除 %4、読み込めず %5</translation>
    </message>
    <message>
        <source>indexing cancelled; the games indexed so far are kept</source>
        <translation>索引の作成を取り消しました。ここまでに索引した対局は残ります</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Open Game</source>
        <translation>対局を開く</translation>
    </message>
    <message>
        <source>%1 holds %2 games. Open which one?</source>
        <translation>%1 には %2 局あります。どれを開きますか?</translation>
    </message>
    <message>
        <source>Captured</source>
        <translation>アゲハマ</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>Move No.</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New File</source>
        <translation>新規作成(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>上書き保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>印刷(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>View Mode</source>
        <translation>閲覧モード</translation>
    </message>
    <message>
        <source>Edit Mode</source>
        <translation>編集モード</translation>
    </message>
    <message>
        <source>&amp;Clear Moves</source>
        <translation>以降の手を削除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Undo Move</source>
        <translation>一手戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>180</source>
        <translation>180度</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>左右</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>上下</translation>
    </message>
    <message>
        <source>&amp;Option</source>
        <translation>オプション(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;A)</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>速い</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>遅い</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>View mode</source>
        <translation>閲覧モード</translation>
    </message>
    <message>
        <source>Edit mode</source>
        <translation>編集モード</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Delete the move after move %1?</source>
        <translation>%1 手目より後の手を削除しますか?</translation>
    </message>
    <message>
        <source>Delete the %1 moves after move %2?</source>
        <translation>%2 手目より後の %1 手を削除しますか?</translation>
    </message>
    <message>
        <source>Komi: %1</source>
        <translation>コミ: %1</translation>
    </message>
    <message>
        <source>Save?</source>
        <translation>保存しますか?</translation>
    </message>
    <message>
        <source>These characters cannot be stored in a record file and were replaced by &quot;?&quot;: </source>
        <translation>次の文字は棋譜ファイルに保存できないため「?」に置き換えました: </translation>
    </message>
    <message>
        <source>
The settings of this session are not kept.</source>
        <translation>
この回の設定は保存されません。</translation>
    </message>
    <message>
        <source>SGF Files (*.sgf);;All Files (*)</source>
        <translation>SGF ファイル (*.sgf);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>PNG Images (*.png);;All Files (*)</source>
        <translation>PNG 画像 (*.png);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Export S&amp;GF...</source>
        <translation>SGF 形式で書き出し(&amp;G)...</translation>
    </message>
    <message>
        <source>Export &amp;Image...</source>
        <translation>画像として書き出し(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Go to Move...</source>
        <translation>指定の手へ移動(&amp;G)...</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer exists. It has been removed from the recent files.</source>
        <translation>ファイル「%1」はもうありません。最近使ったファイルから外しました。</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>「%1」に書き込めません: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the picture could not be made.</source>
        <translation>「%1」に書き込めません: 画像を作れませんでした。</translation>
    </message>
    <message>
        <source>Go to Move</source>
        <translation>指定の手へ移動</translation>
    </message>
    <message>
        <source>Move number (0 to %1):</source>
        <translation>手数 (0 から %1):</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>システムの設定(&amp;S)</translation>
    </message>
    <message>
        <source>The language changes when VRK Editor starts again.</source>
        <translation>言語は VRK Editor を次に起動したときに切り替わります。</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>キーボードショートカット(&amp;K)</translation>
    </message>
    <message>
        <source>A viewer and editor of records of games of Go.</source>
        <translation>囲碁の棋譜を見る・並べる・編集するためのプログラムです。</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>ライセンス: %1</translation>
    </message>
    <message>
        <source>Qt version %1 (built with %2)</source>
        <translation>Qt バージョン %1 (ビルド時 %2)</translation>
    </message>
    <message>
        <source>Remove the setup stone?</source>
        <translation>置き石を取り除きますか?</translation>
    </message>
    <message>
        <source>Remove all %1 setup stones?</source>
        <translation>%1 個の置き石をすべて取り除きますか?</translation>
    </message>
    <message>
        <source>Move %1 has a comment. Take it back with its comment?</source>
        <translation>%1 手目にはコメントがあります。コメントごと取り消しますか?</translation>
    </message>
    <message>
        <source>One of them has a comment, which goes with it.</source>
        <translation>そのうち 1 手にコメントがあり、一緒に削除されます。</translation>
    </message>
    <message>
        <source>%1 of them have comments, which go with them.</source>
        <translation>そのうち %1 手にコメントがあり、一緒に削除されます。</translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding...</source>
        <translation>文字コードを指定して開き直す(&amp;E)...</translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation>文字コードを指定して開き直す</translation>
    </message>
    <message>
        <source>Character set of %1:</source>
        <translation>%1 の文字コード:</translation>
    </message>
    <message>
        <source>&amp;Library...</source>
        <translation>ライブラリ(&amp;L)...</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Game Information</source>
        <translation>対局情報</translation>
    </message>
    <message>
        <source>Game Records (*.vrk *.vrj *.sgf *.mgt *.gib *.ngf *.ugf *.ugi);;VRK Files (*.vrk *.vrj);;SGF Files (*.sgf *.mgt);;Tygem Files (*.gib);;WBaduk Files (*.ngf);;Pandanet Files (*.ugf *.ugi);;All Files (*)</source>
        <translation>棋譜 (*.vrk *.vrj *.sgf *.mgt *.gib *.ngf *.ugf *.ugi);;VRK ファイル (*.vrk *.vrj);;SGF ファイル (*.sgf *.mgt);;Tygem ファイル (*.gib);;WBaduk ファイル (*.ngf);;Pandanet ファイル (*.ugf *.ugi);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Save Record</source>
        <translation>棋譜を保存</translation>
    </message>
    <message>
        <source>Saved as %1 beside %2, which is not changed.</source>
        <translation>%2 の隣に %1 として保存しました (%2 は変更していません)。</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>%1 を保存しました。</translation>
    </message>
    <message>
        <source>Open Record</source>
        <translation>棋譜を開く</translation>
    </message>
    <message>
        <source>Export SGF</source>
        <translation>SGF 形式で書き出し</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation>画像として書き出し</translation>
    </message>
    <message>
        <source>&amp;Coordinates</source>
        <translation>座標(&amp;C)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>%1 to play</source>
        <translation>%1の手番</translation>
    </message>
    <message>
        <source>Start: %1</source>
        <translation>開始: %1</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 手目</translation>
    </message>
    <message>
        <source>Move %1: %2 passes</source>
        <translation>%1 手目: %2 パス</translation>
    </message>
    <message>
        <source>Move %1: %2 %3</source>
        <translation>%1 手目: %2 %3</translation>
    </message>
    <message>
        <source>&amp;Try Moves</source>
        <translation>試し打ち(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Back to the Game</source>
        <translation>本譜に戻る(&amp;B)</translation>
    </message>
    <message>
        <source>Trying moves after move %1: click to play, Ctrl+U takes back, T or Escape ends.</source>
        <translation>%1 手目の後を試し打ち中: クリックで打ち、Ctrl+U で一手戻し、T または Escape で終わります。</translation>
    </message>
    <message>
        <source>&amp;Show Coordinates</source>
        <translation>座標を表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Western (1 at the Bottom)</source>
        <translation>欧米式 (下端が1)(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Top Down (1 at the Top)</source>
        <translation>上から (上端が1)(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>名前を付けて保存(&amp;A)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Print &amp;Numbers</source>
        <translation>手順番号を表示(&amp;N)</translation>
    </message>
    <message>
        <source>Undo Move</source>
        <translation>一手戻す</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>ファイル「%1」はありません。</translation>
    </message>
    <message>
        <source>%1 is thinking ...</source>
        <translation>%1 が考えています...</translation>
    </message>
    <message>
        <source>It is %1&apos;s move.</source>
        <translation>%1 の手番です。</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>形勢</translation>
    </message>
    <message>
        <source>Mistakes</source>
        <translation>悪手</translation>
    </message>
    <message>
        <source>Review cancelled: %1 positions kept</source>
        <translation>検討を中止しました: %1 局面を残しました</translation>
    </message>
    <message>
        <source>Review done: %1 positions</source>
        <translation>検討が終わりました: %1 局面</translation>
    </message>
    <message>
        <source>The review did not finish:
%1</source>
        <translation>検討は最後まで終わりませんでした:
%1</translation>
    </message>
    <message>
        <source>&amp;Review</source>
        <translation>検討(&amp;R)</translation>
    </message>
    <message>
        <source>Review &amp;Game...</source>
        <translation>棋譜を検討(&amp;G)...</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Review from &amp;Here...</source>
        <translation>ここから検討(&amp;H)...</translation>
    </message>
    <message>
        <source>&amp;Next Mistake</source>
        <translation>次の悪手(&amp;N)</translation>
    </message>
    <message>
        <source>Ctrl+.</source>
        <translation>Ctrl+.</translation>
    </message>
    <message>
        <source>&amp;Previous Mistake</source>
        <translation>前の悪手(&amp;P)</translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>&amp;Keep Engine&apos;s Line as Diagram</source>
        <translation>エンジンの手順を変化図に残す(&amp;K)</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>P&amp;rint Review...</source>
        <translation>検討を印刷(&amp;R)...</translation>
    </message>
    <message>
        <source>Show the Engine&apos;s &amp;Best Moves</source>
        <translation>エンジンの候補手を表示(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Engines...</source>
        <translation>エンジン(&amp;E)...</translation>
    </message>
    <message>
        <source>%1 after move %2: %3</source>
        <translation>%1 %2 手目の後: %3</translation>
    </message>
    <message>
        <source>B+%1</source>
        <translation>黒 +%1</translation>
    </message>
    <message>
        <source>W+%1</source>
        <translation>白 +%1</translation>
    </message>
    <message>
        <source>Best: %1</source>
        <translation>候補手: %1</translation>
    </message>
    <message>
        <source>Move %1 is not reviewed.</source>
        <translation>%1 手目は検討されていません。</translation>
    </message>
    <message>
        <source>Review Game</source>
        <translation>棋譜を検討</translation>
    </message>
    <message>
        <source>No Go engine is set up. GNU Go (the package gnugo) is used when it is installed; Option &gt; Engines... names others.</source>
        <translation>碁のエンジンが設定されていません。GNU Go (パッケージ gnugo) が入っていればそれを使います。ほかのエンジンはオプション &gt; エンジン... で指定します。</translation>
    </message>
    <message>
        <source>Engine:</source>
        <translation>エンジン:</translation>
    </message>
    <message>
        <source>%1 is playing on from move %2 ...</source>
        <translation>%1 が %2 手目から打ち進めています...</translation>
    </message>
    <message>
        <source>%1 has no move to play here.</source>
        <translation>%1 にはここで打つ手がありません。</translation>
    </message>
    <message>
        <source>The engine&apos;s line is kept as a diagram at move %1.</source>
        <translation>エンジンの手順を %1 手目の変化図に残しました。</translation>
    </message>
    <message>
        <source>The game has no review yet: Review &gt; Review Game.</source>
        <translation>この棋譜はまだ検討されていません: 検討 &gt; 棋譜を検討。</translation>
    </message>
    <message>
        <source>&amp;Play against Engine...</source>
        <translation>エンジンと対局(&amp;P)...</translation>
    </message>
    <message>
        <source>P&amp;ass</source>
        <translation>パス(&amp;A)</translation>
    </message>
    <message>
        <source>%1 plays Black</source>
        <translation>%1 が黒番</translation>
    </message>
    <message>
        <source>%1 plays White</source>
        <translation>%1 が白番</translation>
    </message>
    <message>
        <source>Play against Engine</source>
        <translation>エンジンと対局</translation>
    </message>
    <message>
        <source>%1 plays:</source>
        <translation>%1 の手番:</translation>
    </message>
    <message>
        <source>%1 passes.</source>
        <translation>%1 はパスしました。</translation>
    </message>
    <message>
        <source>%1 resigns.</source>
        <translation>%1 は投了しました。</translation>
    </message>
    <message>
        <source>%1 resigns: White wins.</source>
        <translation>%1 が投了しました: 白の勝ちです。</translation>
    </message>
    <message>
        <source>%1 resigns: Black wins.</source>
        <translation>%1 が投了しました: 黒の勝ちです。</translation>
    </message>
    <message>
        <source>%1 answered with &quot;%2&quot;, which is no move.</source>
        <translation>%1 の答え「%2」は着手ではありません。</translation>
    </message>
    <message>
        <source>Both passed: %1 counts the game ...</source>
        <translation>双方パス: %1 が地を数えています...</translation>
    </message>
    <message>
        <source>Both passed: the game is over.</source>
        <translation>双方パス: 終局です。</translation>
    </message>
    <message>
        <source>%1 counts %2.</source>
        <translation>%1 の計算: %2。</translation>
    </message>
    <message>
        <source>Both passed: the game is over. %1 counts %2.</source>
        <translation>双方パス: 終局です。%1 の計算: %2。</translation>
    </message>
    <message>
        <source>Score by %1 (Black&apos;s lead)</source>
        <translation>%1 による形勢 (黒から見た差)</translation>
    </message>
    <message>
        <source>No move can follow move %1, the largest move number.</source>
        <translation>%1 手目は最大の手数のため、その後に手を続けられません。</translation>
    </message>
    <message>
        <source>VRK Files (*.vrk);;SGF Files (*.sgf);;All Files (*)</source>
        <translation>VRK ファイル (*.vrk);;SGF ファイル (*.sgf);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>SGF Files (*.sgf);;VRK Files (*.vrk);;All Files (*)</source>
        <translation>SGF ファイル (*.sgf);;VRK ファイル (*.vrk);;すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>TFormPreview</name>
    <message>
        <source>Cannot print: no output file was chosen.</source>
        <translation>印刷できません: 出力ファイルが選ばれていません。</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>ファイルに書き込めませんでした</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>フォルダがありません</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>アクセス権がありません</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2.</source>
        <translation>「%1」に書き込めません: %2。</translation>
    </message>
    <message>
        <source>Cannot print on &quot;%1&quot;: the printer did not accept the job.</source>
        <translation>「%1」で印刷できません: プリンタがジョブを受け付けませんでした。</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>印刷プレビュー</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>印刷(&amp;P)</translation>
    </message>
    <message>
        <source>Pa&amp;ge</source>
        <translation>ページ(&amp;G)</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>印刷中...</translation>
    </message>
    <message>
        <source>Preview (%1/%2)</source>
        <translation>印刷プレビュー (%1/%2)</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>移動(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>前のページ(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;First Page</source>
        <translation>最初のページ(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Last Page</source>
        <translation>最後のページ(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>拡大縮小(&amp;Z)</translation>
    </message>
    <message>
        <source>Fit &amp;Page</source>
        <translation>ページ全体(&amp;P)</translation>
    </message>
    <message>
        <source>Fit &amp;Width</source>
        <translation>幅に合わせる(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;100 %</source>
        <translation>&amp;100 %</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>%1 / %2 ページ</translation>
    </message>
</context>
<context>
    <name>TFormShortcuts</name>
    <message>
        <source>Left / Right</source>
        <translation>← / →</translation>
    </message>
    <message>
        <source>one move back / forward</source>
        <translation>一手戻る / 進む</translation>
    </message>
    <message>
        <source>Page Up / Page Down</source>
        <translation>Page Up / Page Down</translation>
    </message>
    <message>
        <source>board or scroll bar</source>
        <translation>碁盤またはスクロールバー</translation>
    </message>
    <message>
        <source>ten moves back / forward</source>
        <translation>十手戻る / 進む</translation>
    </message>
    <message>
        <source>Home / End</source>
        <translation>Home / End</translation>
    </message>
    <message>
        <source>the first position (move 0) / the last move</source>
        <translation>初形 (0 手目) / 最終手</translation>
    </message>
    <message>
        <source>mouse wheel</source>
        <translation>マウスホイール</translation>
    </message>
    <message>
        <source>over the board</source>
        <translation>碁盤の上</translation>
    </message>
    <message>
        <source>one move per notch: away from you back, towards you forward</source>
        <translation>1 目盛りで一手: 奥へ回すと戻る、手前へ回すと進む</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>anywhere</source>
        <translation>どこでも</translation>
    </message>
    <message>
        <source>Go to Move: asks for a move number</source>
        <translation>指定の手へ移動: 手数を尋ねます</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>上書き保存</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Print (through the preview)</source>
        <translation>印刷 (プレビュー経由)</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Edit mode</source>
        <translation>編集モード</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts: this table in a window of its own</source>
        <translation>キーボードショートカット: この表を別ウィンドウで表示</translation>
    </message>
    <message>
        <source>Alt+F, Alt+E, Alt+V, Alt+O, Alt+H</source>
        <translation>Alt+F, Alt+E, Alt+V, Alt+O, Alt+H</translation>
    </message>
    <message>
        <source>open the File, Edit, View, Option and Help menus</source>
        <translation>ファイル・編集・表示・オプション・ヘルプの各メニューを開く</translation>
    </message>
    <message>
        <source>Alt+F, then 1 to 8</source>
        <translation>Alt+F の後に 1 ～ 8</translation>
    </message>
    <message>
        <source>File menu</source>
        <translation>ファイルメニュー</translation>
    </message>
    <message>
        <source>open one of the recent files, newest first</source>
        <translation>最近使ったファイルを開く (新しい順)</translation>
    </message>
    <message>
        <source>click on a point</source>
        <translation>交点をクリック</translation>
    </message>
    <message>
        <source>board, Edit mode</source>
        <translation>碁盤 (編集モード)</translation>
    </message>
    <message>
        <source>plays the next move there; at an earlier move it first goes to the last move</source>
        <translation>そこに次の手を打つ。途中の局面ではまず最終手へ移動</translation>
    </message>
    <message>
        <source>click</source>
        <translation>クリック</translation>
    </message>
    <message>
        <source>board</source>
        <translation>碁盤</translation>
    </message>
    <message>
        <source>right click</source>
        <translation>右クリック</translation>
    </message>
    <message>
        <source>window</source>
        <translation>ウィンドウ</translation>
    </message>
    <message>
        <source>mouse over the board</source>
        <translation>碁盤の上にマウス</translation>
    </message>
    <message>
        <source>drop a file</source>
        <translation>ファイルをドロップ</translation>
    </message>
    <message>
        <source>a record file (.vrk, .vrj, .sgf, .mgt, .gib, .ngf, .ugf, .ugi) dropped on the window is opened, after &quot;Save?&quot; if the record was changed</source>
        <translation>ウィンドウにドロップした棋譜ファイル (.vrk, .vrj, .sgf, .mgt, .gib, .ngf, .ugf, .ugi) を開く (棋譜が変更されていれば先に「保存しますか?」)</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>キーボードショートカット</translation>
    </message>
    <message>
        <source>Keys or mouse</source>
        <translation>キーまたはマウス</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>働き</translation>
    </message>
    <message>
        <source>board (it has the keys at start and after opening a file) or scroll bar</source>
        <translation>碁盤 (起動時とファイルを開いた後はキー入力を受け付けます) またはスクロールバー</translation>
    </message>
    <message>
        <source>gives the board the keys above (in View mode it plays nothing; in Edit mode a click that only takes the focus from the comment does not jump to the last move)</source>
        <translation>碁盤で上のキーが使えるようになる (閲覧モードでは打たない。編集モードでコメント欄からフォーカスを移すだけのクリックでは最終手へ移動しない)</translation>
    </message>
    <message>
        <source>the status bar&apos;s right panel names the point as the coordinates beside the board name it (for example &quot;Q16&quot;)</source>
        <translation>ステータスバーの右端に、碁盤の横の座標と同じ呼び方で交点の名前を表示 (例「Q16」)</translation>
    </message>
    <message>
        <source>Page Up / Page Down, Home / End</source>
        <translation>Page Up / Page Down, Home / End</translation>
    </message>
    <message>
        <source>print preview</source>
        <translation>印刷プレビュー</translation>
    </message>
    <message>
        <source>the previous / next page, the first / last page</source>
        <translation>前 / 次のページ、最初 / 最後のページ</translation>
    </message>
    <message>
        <source>Ctrl+0, Ctrl+1</source>
        <translation>Ctrl+0, Ctrl+1</translation>
    </message>
    <message>
        <source>fit the page into the window; show it at its printed size (Zoom also fits the width)</source>
        <translation>ページ全体をウィンドウに合わせる / 印刷時の大きさで表示 (拡大縮小メニューでは幅にも合わせられます)</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>anywhere but while typing a comment</source>
        <translation>コメント入力中以外どこでも</translation>
    </message>
    <message>
        <source>Try Moves: starts trying moves from the shown move, or ends trying</source>
        <translation>試し打ち: 表示中の手から試し打ちを始める、または終える</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <source>a diagram shown, or trying</source>
        <translation>参考図の表示中または試し打ち中</translation>
    </message>
    <message>
        <source>back to the game</source>
        <translation>本譜に戻る</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>新規作成</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open a record</source>
        <translation>棋譜を開く</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Save As: asks for a name</source>
        <translation>名前を付けて保存: 名前をたずねます</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit (after &quot;Save?&quot; if the record was changed)</source>
        <translation>終了 (棋譜が変更されていれば「保存しますか?」の後)</translation>
    </message>
    <message>
        <source>Ctrl+W, Escape</source>
        <translation>Ctrl+W, Escape</translation>
    </message>
    <message>
        <source>print preview, this table (Ctrl+W also the library)</source>
        <translation>印刷プレビュー、この表 (Ctrl+W はライブラリも)</translation>
    </message>
    <message>
        <source>close the window</source>
        <translation>ウィンドウを閉じる</translation>
    </message>
    <message>
        <source>the context menu with Undo Move</source>
        <translation>「一手戻す」のあるコンテキストメニュー</translation>
    </message>
    <message>
        <source>Undo Move: takes back the last move (in try mode the last tried move; against the engine back to your move)</source>
        <translation>一手戻す: 最後の手を取り消します (試し打ちでは最後に試した手、エンジンとの対局では自分の手番まで)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Review Game: a Go engine scores every position of the game</source>
        <translation>棋譜を検討: 碁のエンジンが全局面の形勢を判断します</translation>
    </message>
    <message>
        <source>Ctrl+. / Ctrl+,</source>
        <translation>Ctrl+. / Ctrl+,</translation>
    </message>
    <message>
        <source>a reviewed game</source>
        <translation>検討済みの棋譜</translation>
    </message>
    <message>
        <source>the next / previous mistake of the review</source>
        <translation>検討で見つかった次 / 前の悪手</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>keeps the engine&apos;s line from the shown move as a diagram</source>
        <translation>表示中の手からのエンジンの手順を変化図に残します</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Play against Engine: the engine takes Black or White from the shown move; again ends the game</source>
        <translation>エンジンと対局: 表示中の手からエンジンが黒か白を持ちます。もう一度押すと対局を終えます</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>a game against the engine, but not while typing a comment</source>
        <translation>エンジンとの対局中 (コメント入力中を除く)</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>click or drag</source>
        <translation>クリックまたはドラッグ</translation>
    </message>
    <message>
        <source>score graph</source>
        <translation>形勢グラフ</translation>
    </message>
    <message>
        <source>goes to the move under the mouse</source>
        <translation>マウスの下の手へ移ります</translation>
    </message>
</context>
<context>
    <name>TGameInfoPage</name>
    <message>
        <source>The rules as the file names them (Japanese, Chinese, AGA, Korean, NZ, Ing ...)</source>
        <translation>ファイルに書かれたとおりのルール (Japanese, Chinese, AGA, Korean, NZ, Ing など)</translation>
    </message>
    <message>
        <source>The time limit of each player in seconds</source>
        <translation>各対局者の持ち時間 (秒)</translation>
    </message>
    <message>
        <source>Not given</source>
        <translation>指定なし</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>&amp;Event</source>
        <translation>棋戦(&amp;E)</translation>
    </message>
    <message>
        <source>Rou&amp;nd</source>
        <translation>回戦(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>ルール(&amp;R)</translation>
    </message>
    <message>
        <source>Time &amp;limit</source>
        <translation>持ち時間(&amp;L)</translation>
    </message>
    <message>
        <source>Overti&amp;me</source>
        <translation>秒読み・延長(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Source</source>
        <translation>出典(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Annotator</source>
        <translation>解説者(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation>入力者(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;To play first</source>
        <translation>最初の手番(&amp;T)</translation>
    </message>
    <message>
        <source>Game &amp;comment</source>
        <translation>対局の説明(&amp;C)</translation>
    </message>
</context>
<context>
    <name>TLibraryModel</name>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>段位</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Moves</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>表題</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>棋戦</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>置き石</translation>
    </message>
    <message>
        <source>Komi</source>
        <translation>コミ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
</context>
<context>
    <name>TMistakesPanel</name>
    <message>
        <source>Losses of at least</source>
        <translation>損失が</translation>
    </message>
    <message>
        <source> points</source>
        <translation> 目以上</translation>
    </message>
    <message>
        <source>%1  %2 %3  loses %4  engine: %5</source>
        <translation>%1  %2 %3  損失 %4  エンジン: %5</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
</context>
<context>
    <name>TPrintDiagrams</name>
    <message>
        <source>Diagram %1 (after move %2)</source>
        <translation>Diagram %1 (after move %2)</translation>
    </message>
    <message>
        <source>B+%1</source>
        <translation>黒+%1</translation>
    </message>
    <message>
        <source>W+%1</source>
        <translation>白+%1</translation>
    </message>
</context>
<context>
    <name>TReviewController</name>
    <message>
        <source>Review Game</source>
        <translation>棋譜を検討</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Starting %1 ...</source>
        <translation>%1 を起動しています...</translation>
    </message>
    <message>
        <source>Reviewing with %1: %2 of %3 positions, %4:%5 left</source>
        <translation>%1 で検討中: %3 局面中 %2、残り %4:%5</translation>
    </message>
    <message>
        <source>Stopping the engines ...</source>
        <translation>エンジンを止めています...</translation>
    </message>
</context>
<context>
    <name>TScoreGraph</name>
    <message>
        <source>Black&apos;s score by move: click or drag to go to a move</source>
        <translation>手ごとの黒から見た形勢: クリックまたはドラッグでその手へ移ります</translation>
    </message>
    <message>
        <source>B+%1</source>
        <translation>黒 +%1</translation>
    </message>
    <message>
        <source>W+%1</source>
        <translation>白 +%1</translation>
    </message>
    <message>
        <source>Black ahead</source>
        <translation>黒がリード</translation>
    </message>
    <message>
        <source>White ahead</source>
        <translation>白がリード</translation>
    </message>
</context>
<context>
    <name>TTryMode</name>
    <message>
        <source>1 tried move</source>
        <translation>試した 1 手</translation>
    </message>
    <message>
        <source>%1 tried moves</source>
        <translation>試した %1 手</translation>
    </message>
    <message>
        <source>What becomes of the %1 after move %2?</source>
        <translation>%2 手目の後の%1をどうしますか?</translation>
    </message>
    <message>
        <source>Keep as Diagram</source>
        <translation>参考図として残す</translation>
    </message>
    <message>
        <source>Make It the Game</source>
        <translation>本譜にする</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>Go On Trying</source>
        <translation>試し打ちを続ける</translation>
    </message>
    <message>
        <source>Variation %1</source>
        <translation>変化図 %1</translation>
    </message>
    <message>
        <source>Name of the diagram:</source>
        <translation>参考図の名前:</translation>
    </message>
    <message>
        <source>What becomes of the %1 after move %2? Keeping them switches to Edit mode.</source>
        <translation>%2 手目の後の%1をどうしますか? 残すと編集モードに切り替わります。</translation>
    </message>
</context>
</TS>
