<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL">
    <context>
        <name>Accessible</name>
        <message>
            <source>Index</source>
            <translation>תוכן העניינים</translation>
        </message>
        <message>
            <source>Main text</source>
            <translation>הטקסט</translation>
        </message>
        <message>
            <source>Commentary</source>
            <translation>הפירוש</translation>
        </message>
        <message>
            <source>Any letter</source>
            <translation>אות כלשהי</translation>
        </message>
        <message>
            <source>Any letters</source>
            <translation>אותיות כלשהן</translation>
        </message>
        <message>
            <source>Space</source>
            <translation>רווח</translation>
        </message>
        <message>
            <source>Main text scroll bar</source>
            <translation>פס הגלילה של הטקסט</translation>
        </message>
        <message>
            <source>Commentary scroll bar</source>
            <translation>פס הגלילה של הפירוש</translation>
        </message>
        <message>
            <source>Scroll bar</source>
            <translation>פס גלילה</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>Reads a volume of a classical Hebrew text and its commentary.
Without FILE, the volume built into the program is read.
The settings are kept in $ORVANEL_REGISTRY, or else
$XDG_CONFIG_HOME/orvanel/registry.reg.</source>
            <translation>קורא כרך של טקסט עברי קלאסי ושל הפירוש שלו.
בלי FILE נקרא הכרך המובנה בתוכנה.
ההגדרות נשמרות ב־$ORVANEL_REGISTRY, ואם אין כזה, ב־
$XDG_CONFIG_HOME/orvanel/registry.reg.</translation>
        </message>
        <message>
            <source>Show this help and end.</source>
            <translation>הצגת עזרה זו ויציאה.</translation>
        </message>
        <message>
            <source>Show the program's version and end.</source>
            <translation>הצגת גרסת התוכנה ויציאה.</translation>
        </message>
        <message>
            <source>Read the volume FILE.</source>
            <translation>קריאת הכרך FILE.</translation>
        </message>
        <message>
            <source>The volume to read (the same as --book FILE).</source>
            <translation>הכרך לקריאה (כמו ‎--book FILE).</translation>
        </message>
        <message>
            <source>give one volume, not several</source>
            <translation>יש לתת כרך אחד, לא כמה</translation>
        </message>
        <message>
            <source>the volume's file name is empty</source>
            <translation>שם הקובץ של הכרך ריק</translation>
        </message>
    </context>
    <context>
        <name>Dialog</name>
        <message>
            <source>Orvanel</source>
            <comment>window title</comment>
            <translation>אורוונל</translation>
        </message>
        <message>
            <source>Dunmeret (with Glossan) Orvanel</source>
            <comment>dialog 103</comment>
            <translation>דונמרת (עם גלוסן) אורוונל</translation>
        </message>
        <message>
            <source>Version 1.84a</source>
            <comment>dialog 103</comment>
            <translation>גרסה 1.84a</translation>
        </message>
        <message>
            <source>Copyright © Corvatex</source>
            <comment>dialog 103</comment>
            <translation>כל הזכויות שמורות © קורבטקס</translation>
        </message>
        <message>
            <source>Choose Font</source>
            <comment>dialog 105</comment>
            <translation>בחירת גופן</translation>
        </message>
        <message>
            <source>Search</source>
            <comment>dialog 115</comment>
            <translation>חיפוש</translation>
        </message>
        <message>
            <source>Find &amp;All</source>
            <comment>dialog 115</comment>
            <translation>מצא ה&amp;כול</translation>
        </message>
        <message>
            <source>Back</source>
            <comment>dialog 115</comment>
            <translation>מחק תו</translation>
        </message>
        <message>
            <source>Clear</source>
            <comment>dialog 115</comment>
            <translation>נקה</translation>
        </message>
        <message>
            <source>?</source>
            <comment>dialog 115</comment>
            <translation>?</translation>
        </message>
        <message>
            <source>*</source>
            <comment>dialog 115</comment>
            <translation>*</translation>
        </message>
        <message>
            <source>Choose Section</source>
            <comment>dialog 118</comment>
            <translation>בחירת פרק</translation>
        </message>
        <message>
            <source>Go to Page</source>
            <comment>dialog 120</comment>
            <translation>מעבר לדף</translation>
        </message>
        <message>
            <source>Page name or number:</source>
            <comment>dialog 120</comment>
            <translation>שם הדף או מספרו:</translation>
        </message>
        <message>
            <source>Pages whose names begin so:</source>
            <comment>dialog 120</comment>
            <translation>דפים ששמם מתחיל כך:</translation>
        </message>
        <message>
            <source>No such page</source>
            <comment>go to page</comment>
            <translation>אין דף כזה</translation>
        </message>
        <message>
            <source>Font</source>
            <comment>font dialog, spoken</comment>
            <translation>גופן</translation>
        </message>
        <message>
            <source>Size</source>
            <comment>font dialog, spoken</comment>
            <translation>גודל</translation>
        </message>
        <message>
            <source>Preview</source>
            <comment>font dialog, spoken</comment>
            <translation>תצוגה מקדימה</translation>
        </message>
        <message>
            <source>About This Book</source>
            <comment>dialog 121</comment>
            <translation>אודות הספר</translation>
        </message>
        <message>
            <source>Title:</source>
            <comment>dialog 121</comment>
            <translation>שם:</translation>
        </message>
        <message>
            <source>Title in Latin letters:</source>
            <comment>dialog 121</comment>
            <translation>שם באותיות לטיניות:</translation>
        </message>
        <message>
            <source>Collection:</source>
            <comment>dialog 121</comment>
            <translation>אוסף:</translation>
        </message>
        <message>
            <source>Order:</source>
            <comment>dialog 121</comment>
            <translation>סדר:</translation>
        </message>
        <message>
            <source>Place in the order:</source>
            <comment>dialog 121</comment>
            <translation>מקום בסדר:</translation>
        </message>
        <message>
            <source>Version:</source>
            <comment>dialog 121</comment>
            <translation>מהדורה:</translation>
        </message>
        <message>
            <source>Source:</source>
            <comment>dialog 121</comment>
            <translation>מקור:</translation>
        </message>
        <message>
            <source>Licence:</source>
            <comment>dialog 121</comment>
            <translation>רישיון:</translation>
        </message>
        <message>
            <source>Commentaries:</source>
            <comment>dialog 121</comment>
            <translation>פירושים:</translation>
        </message>
        <message>
            <source>Attribution:</source>
            <comment>dialog 121</comment>
            <translation>ייחוס:</translation>
        </message>
        <message>
            <source>This volume says nothing of its book: it is named by its file.</source>
            <comment>about this book</comment>
            <translation>הכרך אינו מספר דבר על ספרו: הוא נקרא בשם הקובץ שלו.</translation>
        </message>
        <message>
            <source>This volume's book information cannot be read: it is named by its file.</source>
            <comment>about this book</comment>
            <translation>אי אפשר לקרוא את פרטי הספר שבכרך: הוא נקרא בשם הקובץ שלו.</translation>
        </message>
        <message>
            <source>The built-in volume: a book generated from word lists, with no information of its own.</source>
            <comment>about this book</comment>
            <translation>הכרך המובנה: ספר שנוצר מרשימות מילים, בלי פרטים משלו.</translation>
        </message>
        <message>
            <source>Old Hebrew font</source>
            <comment>dialog 105</comment>
            <translation>גופן עברי ישן</translation>
        </message>
        <message>
            <source>Unicode letters</source>
            <comment>dialog 105</comment>
            <translation>אותיות יוניקוד</translation>
        </message>
        <message>
            <source>Hebrew letters at the Latin-1 places, for old Hebrew fonts</source>
            <comment>font dialog, spoken</comment>
            <translation>אותיות עבריות במקומות של Latin-1, לגופנים עבריים ישנים</translation>
        </message>
        <message>
            <source>Hebrew letters at their Unicode places</source>
            <comment>font dialog, spoken</comment>
            <translation>אותיות עבריות במקומן ביוניקוד</translation>
        </message>
        <message>
            <source>The book is in Hebrew: choose a font that has Hebrew letters.</source>
            <comment>font dialog, first start</comment>
            <translation>הספר כתוב עברית: בחרו גופן שיש בו אותיות עבריות.</translation>
        </message>
    </context>
    <context>
        <name>FileProblem</name>
        <message>
            <source>cannot open it (%1)</source>
            <translation>לא ניתן לפתוח אותו (%1)</translation>
        </message>
        <message>
            <source>cannot read it (%1)</source>
            <translation>לא ניתן לקרוא אותו (%1)</translation>
        </message>
        <message>
            <source>cannot map it (%1)</source>
            <translation>לא ניתן למפות אותו לזיכרון (%1)</translation>
        </message>
        <message>
            <source>it is a directory, not a volume file</source>
            <translation>זו תיקייה, לא קובץ כרך</translation>
        </message>
        <message>
            <source>it is a FIFO (named pipe), not a volume file</source>
            <translation>זה FIFO (צינור בעל שם), לא קובץ כרך</translation>
        </message>
        <message>
            <source>it is a device, not a volume file</source>
            <translation>זה התקן, לא קובץ כרך</translation>
        </message>
        <message>
            <source>it is a socket, not a volume file</source>
            <translation>זה שקע (socket), לא קובץ כרך</translation>
        </message>
        <message>
            <source>it is not a regular file, not a volume file</source>
            <translation>זה אינו קובץ רגיל, לא קובץ כרך</translation>
        </message>
        <message>
            <source>the file became shorter while it was read</source>
            <translation>הקובץ התקצר בזמן שנקרא</translation>
        </message>
        <message>
            <source>it is too large to read (%1 bytes)</source>
            <translation>הוא גדול מכדי לקרוא אותו (%1 בתים)</translation>
        </message>
        <message>
            <source>it is %1 bytes long, more than a volume can be</source>
            <translation>אורכו %1 בתים, יותר ממה שכרך יכול להיות</translation>
        </message>
        <message>
            <source>it holds no article 1 (resource 1001), so there is no book in it</source>
            <translation>אין בו מאמר 1 (משאב 1001), ולכן אין בו ספר</translation>
        </message>
        <message>
            <source>it holds no contents (resource 32767)</source>
            <translation>אין בו תוכן עניינים (משאב 32767)</translation>
        </message>
        <message>
            <source>resource %1 is not an article or the contents</source>
            <translation>משאב %1 אינו מאמר ואינו תוכן העניינים</translation>
        </message>
        <message>
            <source>article %1 (resource %2) is missing</source>
            <translation>מאמר %1 (משאב %2) חסר</translation>
        </message>
        <message>
            <source>article %1, the commentary of the last page, is missing</source>
            <translation>מאמר %1, הפירוש של הדף האחרון, חסר</translation>
        </message>
        <message>
            <source>the file is %1 bytes long, shorter than the 16-byte volume header</source>
            <translation>אורך הקובץ %1 בתים, קצר מכותרת הכרך בת 16 הבתים</translation>
        </message>
        <message>
            <source>it is not an Orvanel volume (the first bytes are not &quot;ORVB&quot;)</source>
            <translation>זה אינו כרך של אורוונל (הבתים הראשונים אינם &quot;ORVB&quot;)</translation>
        </message>
        <message>
            <source>volume format version %1 is not supported (this program reads version 1)</source>
            <translation>גרסה %1 של תבנית הכרך אינה נתמכת (התוכנה קוראת גרסה 1)</translation>
        </message>
        <message>
            <source>the header size field is not 16</source>
            <translation>שדה גודל הכותרת אינו 16</translation>
        </message>
        <message>
            <source>the header says the volume is %1 bytes long, but the file has %2 (truncated)</source>
            <translation>לפי הכותרת אורך הכרך %1 בתים, אבל בקובץ יש %2 (קטוע)</translation>
        </message>
        <message>
            <source>the header says the volume is %1 bytes long, but the file has %2</source>
            <translation>לפי הכותרת אורך הכרך %1 בתים, אבל בקובץ יש %2</translation>
        </message>
        <message>
            <source>the index of %1 resources does not fit in the file (truncated)</source>
            <translation>המפתח של %1 משאבים אינו נכנס בקובץ (קטוע)</translation>
        </message>
        <message>
            <source>resource %1 (type %2) at offset %3 with %4 bytes lies outside the file</source>
            <translation>משאב %1 (סוג %2) במקום %3 עם %4 בתים נמצא מחוץ לקובץ</translation>
        </message>
        <message>
            <source>resource %1 (type %2) starts at offset %3 instead of %4 (the index does not match the data after it)</source>
            <translation>משאב %1 (סוג %2) מתחיל במקום %3 במקום %4 (המפתח אינו מתאים לנתונים שאחריו)</translation>
        </message>
        <message>
            <source>the index is out of order or lists resource %1 (type %2) twice</source>
            <translation>המפתח אינו מסודר או שמשאב %1 (סוג %2) מופיע בו פעמיים</translation>
        </message>
        <message>
            <source>%1 bytes after the last resource belong to none (the index is short)</source>
            <translation>%1 בתים אחרי המשאב האחרון אינם שייכים לאף משאב (המפתח קצר)</translation>
        </message>
    </context>
    <context>
        <name>FindAll</name>
        <message>
            <source>Searched for</source>
            <translation>מה שחופש</translation>
        </message>
        <message>
            <source>List More</source>
            <translation>הצג עוד</translation>
        </message>
    </context>
    <context>
        <name>Key</name>
        <message>
            <source>Ctrl+F</source>
            <comment>menu item 40006</comment>
            <translation>Ctrl+F</translation>
        </message>
        <message>
            <source>Ctrl+D</source>
            <comment>menu item 119</comment>
            <translation>Ctrl+D</translation>
        </message>
        <message>
            <source>Alt+F3</source>
            <comment>menu item 116</comment>
            <translation>Alt+F3</translation>
        </message>
        <message>
            <source>F3</source>
            <comment>menu item 117</comment>
            <translation>F3</translation>
        </message>
        <message>
            <source>Ctrl+Shift+F</source>
            <comment>menu item 40010</comment>
            <translation>Ctrl+Shift+F</translation>
        </message>
        <message>
            <source>Ctrl+C</source>
            <comment>menu item 40007</comment>
            <translation>Ctrl+C</translation>
        </message>
        <message>
            <source>Ctrl+E</source>
            <comment>menu item 40009</comment>
            <translation>Ctrl+E</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <comment>menu item 40005</comment>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Ctrl+G</source>
            <comment>menu item 40101</comment>
            <translation>Ctrl+G</translation>
        </message>
        <message>
            <source>Alt+Left</source>
            <comment>menu item 40102</comment>
            <translation>Alt+שמאלה</translation>
        </message>
        <message>
            <source>Alt+Right</source>
            <comment>menu item 40103</comment>
            <translation>Alt+ימינה</translation>
        </message>
        <message>
            <source>Ctrl++</source>
            <comment>menu item 40104</comment>
            <translation>Ctrl++</translation>
        </message>
        <message>
            <source>Ctrl+-</source>
            <comment>menu item 40105</comment>
            <translation>Ctrl+-</translation>
        </message>
        <message>
            <source>Ctrl+0</source>
            <comment>menu item 40106</comment>
            <translation>Ctrl+0</translation>
        </message>
        <message>
            <source>Ctrl+Shift+N</source>
            <comment>menu item 40107</comment>
            <translation>Ctrl+Shift+N</translation>
        </message>
        <message>
            <source>F11</source>
            <comment>menu item 40108</comment>
            <translation>F11</translation>
        </message>
    </context>
    <context>
        <name>Menu</name>
        <message>
            <source>&amp;Go</source>
            <comment>menu bar</comment>
            <translation>&amp;עבור</translation>
        </message>
        <message>
            <source>&amp;About</source>
            <comment>menu item 40004</comment>
            <translation>&amp;אודות</translation>
        </message>
        <message>
            <source>Check For &amp;Updates</source>
            <comment>menu item 129</comment>
            <translation>בדיקת &amp;עדכונים</translation>
        </message>
        <message>
            <source>F&amp;ont</source>
            <comment>menu item 40006</comment>
            <translation>&amp;גופן</translation>
        </message>
        <message>
            <source>Re&amp;verse Letters for Old Displays</source>
            <comment>menu item 122</comment>
            <translation>ה&amp;פיכת האותיות לצגים ישנים</translation>
        </message>
        <message>
            <source>&amp;Index</source>
            <comment>menu item 119</comment>
            <translation>&amp;תוכן העניינים</translation>
        </message>
        <message>
            <source>&amp;Bookmark</source>
            <comment>menu item 123</comment>
            <translation>&amp;סימנייה</translation>
        </message>
        <message>
            <source>&amp;Previous Article</source>
            <comment>menu item 110</comment>
            <translation>הדף ה&amp;קודם</translation>
        </message>
        <message>
            <source>&amp;Next Article</source>
            <comment>menu item 109</comment>
            <translation>הדף ה&amp;בא</translation>
        </message>
        <message>
            <source>&amp;Search</source>
            <comment>menu item 116</comment>
            <translation>&amp;חיפוש</translation>
        </message>
        <message>
            <source>Search A&amp;gain</source>
            <comment>menu item 117</comment>
            <translation>חיפוש &amp;חוזר</translation>
        </message>
        <message>
            <source>Find A&amp;ll</source>
            <comment>menu item 40010</comment>
            <translation>מצא ה&amp;כול</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <comment>menu item 40007</comment>
            <translation>ה&amp;עתק</translation>
        </message>
        <message>
            <source>&amp;Append to ClipBoard</source>
            <comment>menu item 40009</comment>
            <translation>הוסף ל&amp;לוח</translation>
        </message>
        <message>
            <source>Copy &amp;with Source</source>
            <comment>menu item 40011</comment>
            <translation>העתק עם &amp;מקור</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <comment>menu item 40005</comment>
            <translation>י&amp;ציאה</translation>
        </message>
        <message>
            <source>Go to &amp;Page...</source>
            <comment>menu item 40101</comment>
            <translation>מעבר ל&amp;דף...</translation>
        </message>
        <message>
            <source>Bac&amp;k</source>
            <comment>menu item 40102</comment>
            <translation>&amp;אחורה</translation>
        </message>
        <message>
            <source>For&amp;ward</source>
            <comment>menu item 40103</comment>
            <translation>&amp;קדימה</translation>
        </message>
        <message>
            <source>Zoom &amp;In</source>
            <comment>menu item 40104</comment>
            <translation>ה&amp;גדלה</translation>
        </message>
        <message>
            <source>Zoom O&amp;ut</source>
            <comment>menu item 40105</comment>
            <translation>ה&amp;קטנה</translation>
        </message>
        <message>
            <source>Actual &amp;Size</source>
            <comment>menu item 40106</comment>
            <translation>גודל &amp;רגיל</translation>
        </message>
        <message>
            <source>Ni&amp;ght Mode</source>
            <comment>menu item 40107</comment>
            <translation>מצב &amp;לילה</translation>
        </message>
        <message>
            <source>Rea&amp;dable Width</source>
            <comment>menu item 40109</comment>
            <translation>רוחב &amp;נוח לקריאה</translation>
        </message>
        <message>
            <source>&amp;Tap to Page</source>
            <comment>menu item 40110</comment>
            <translation>&amp;דפדוף בלחיצה</translation>
        </message>
        <message>
            <source>F&amp;ull Screen</source>
            <comment>menu item 40108</comment>
            <translation>מסך &amp;מלא</translation>
        </message>
        <message>
            <source>&amp;Glossan</source>
            <comment>menu bar</comment>
            <translation>&amp;פירוש</translation>
        </message>
        <message>
            <source>1/&amp;4 Screen</source>
            <comment>menu item 414</comment>
            <translation>&amp;רבע מסך</translation>
        </message>
        <message>
            <source>1/&amp;3 Screen</source>
            <comment>menu item 413</comment>
            <translation>&amp;שליש מסך</translation>
        </message>
        <message>
            <source>1/&amp;2 Screen</source>
            <comment>menu item 412</comment>
            <translation>&amp;חצי מסך</translation>
        </message>
        <message>
            <source>2/3 Screen</source>
            <comment>menu item 423</comment>
            <translation>שני שלישים מסך</translation>
        </message>
        <message>
            <source>3/4 Screen</source>
            <comment>menu item 434</comment>
            <translation>שלושה רבעים מסך</translation>
        </message>
        <message>
            <source>&amp;None</source>
            <comment>menu item 401</comment>
            <translation>&amp;ללא</translation>
        </message>
        <message>
            <source>About &amp;This Book</source>
            <comment>menu item 40111</comment>
            <translation>אודות &amp;הספר</translation>
        </message>
    </context>
    <context>
        <name>Message</name>
        <message>
            <source>Not Found!</source>
            <comment>search</comment>
            <translation>לא נמצא!</translation>
        </message>
        <message>
            <source>Orvanel</source>
            <comment>message caption</comment>
            <translation>אורוונל</translation>
        </message>
        <message>
            <source>Error</source>
            <comment>message caption</comment>
            <translation>שגיאה</translation>
        </message>
        <message>
            <source>Resource not found</source>
            <comment>panes</comment>
            <translation>המשאב לא נמצא</translation>
        </message>
        <message>
            <source>There is not enough memory, aborting</source>
            <comment>settings</comment>
            <translation>אין די זיכרון, התוכנה נסגרת</translation>
        </message>
        <message>
            <source>Article %1 (page %2) of this volume is damaged and cannot be shown. The rest of the book can still be read.</source>
            <comment>panes</comment>
            <translation>מאמר %1 (דף %2) בכרך זה פגום ולא ניתן להציגו. את שאר הספר אפשר עדיין לקרוא.</translation>
        </message>
        <message>
            <source>Article %1 (page %2) cannot be read: the volume file was changed on disk after the book was opened. Open the book again to read it.</source>
            <comment>panes</comment>
            <translation>לא ניתן לקרוא את מאמר %1 (דף %2): קובץ הכרך השתנה בדיסק אחרי שהספר נפתח. פתחו את הספר מחדש כדי לקרוא בו.</translation>
        </message>
        <message>
            <source>UnCompress() buffer error!</source>
            <comment>article store</comment>
            <translation>שגיאת חוצץ בפריסת הדחיסה (UnCompress)!</translation>
        </message>
        <message>
            <source>(obuf &gt; (start + size))</source>
            <comment>plain text</comment>
            <translation>שגיאה פנימית בהעתקה (obuf &gt; (start + size))</translation>
        </message>
        <message>
            <source>No web browser could be started to look for a newer version.</source>
            <comment>check for updates</comment>
            <translation>לא ניתן היה להפעיל דפדפן כדי לחפש גרסה חדשה יותר.</translation>
        </message>
    </context>
    <context>
        <name>QCommandLineParser</name>
        <message>
            <source>Usage: %1</source>
            <translation>שימוש: %1</translation>
        </message>
        <message>
            <source>[options]</source>
            <translation>[אפשרויות]</translation>
        </message>
        <message>
            <source>Options:</source>
            <translation>אפשרויות:</translation>
        </message>
        <message>
            <source>Arguments:</source>
            <translation>ארגומנטים:</translation>
        </message>
        <message>
            <source>Unknown option '%1'.</source>
            <translation>אפשרות לא מוכרת '%1'.</translation>
        </message>
        <message>
            <source>Unknown options: %1.</source>
            <translation>אפשרויות לא מוכרות: %1.</translation>
        </message>
        <message>
            <source>Missing value after '%1'.</source>
            <translation>חסר ערך אחרי '%1'.</translation>
        </message>
        <message>
            <source>Unexpected value after '%1'.</source>
            <translation>ערך לא צפוי אחרי '%1'.</translation>
        </message>
    </context>
    <context>
        <name>QPlatformTheme</name>
        <message>
            <source>OK</source>
            <translation>אישור</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>ביטול</translation>
        </message>
    </context>
    <context>
        <name>Reader</name>
        <message>
            <source>The volume cannot be opened.</source>
            <translation>לא ניתן לפתוח את הכרך.</translation>
        </message>
        <message>
            <source>The settings file could not be used.</source>
            <translation>לא ניתן היה להשתמש בקובץ ההגדרות.</translation>
        </message>
    </context>
    <context>
        <name>String</name>
        <message>
            <source>Find All</source>
            <comment>string 305</comment>
            <translation>מצא הכול</translation>
        </message>
        <message>
            <source>%1 hits on %2 pages</source>
            <comment>string 306</comment>
            <translation>%1 מופעים ב־%2 דפים</translation>
        </message>
        <message>
            <source>More than %1 hits (%2 pages listed)</source>
            <comment>find all</comment>
            <translation>יותר מ־%1 מופעים (%2 דפים ברשימה)</translation>
        </message>
        <message>
            <source>main text</source>
            <comment>string 307</comment>
            <translation>גוף הטקסט</translation>
        </message>
        <message>
            <source>commentary</source>
            <comment>string 308</comment>
            <translation>פירוש</translation>
        </message>
    </context>
    <context>
        <name>Tooltip</name>
        <message>
            <source>Previous Article</source>
            <comment>tool button 110</comment>
            <translation>הדף הקודם</translation>
        </message>
        <message>
            <source>Choose Article</source>
            <comment>tool button 119</comment>
            <translation>בחירת דף</translation>
        </message>
        <message>
            <source>Next Article</source>
            <comment>tool button 109</comment>
            <translation>הדף הבא</translation>
        </message>
        <message>
            <source>Choose Font</source>
            <comment>tool button 40006</comment>
            <translation>בחירת גופן</translation>
        </message>
        <message>
            <source>Search</source>
            <comment>tool button 116</comment>
            <translation>חיפוש</translation>
        </message>
        <message>
            <source>Search Again</source>
            <comment>tool button 117</comment>
            <translation>חיפוש חוזר</translation>
        </message>
    </context>
</TS>
