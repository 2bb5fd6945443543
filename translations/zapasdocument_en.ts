<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ByteSize</name>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 Б</source>
        <translation>%1 B</translation>
    </message>
</context>
<context>
    <name>CaseFile</name>
    <message>
        <source>таблицы цен</source>
        <translation>the price table</translation>
    </message>
    <message>
        <source>таблицы спроса</source>
        <translation>the demand table</translation>
    </message>
    <message>
        <source>таблицы итогов</source>
        <translation>the results table</translation>
    </message>
    <message>
        <source>(%1, %2) %3</source>
        <translation>(%1, %2) of %3</translation>
    </message>
    <message>
        <source>нет %1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>неверная форма %1</source>
        <translation>%1 has the wrong shape</translation>
    </message>
    <message>
        <source>недопустимый знак в ячейке %1</source>
        <translation>a character not allowed in cell %1</translation>
    </message>
    <message>
        <source>неверный список имён газет titles (нужно %1 текста)</source>
        <translation>the list of title names “titles” is wrong (it needs %1 texts)</translation>
    </message>
    <message>
        <source>неверное имя газеты %1 в списке titles: %2</source>
        <translation>title name %1 in the list “titles” is wrong: %2</translation>
    </message>
    <message>
        <source>неверная запись продаж record (нужен список строк, каждая — список текстов)</source>
        <translation>the sales record “record” is wrong (it needs a list of rows, each a list of texts)</translation>
    </message>
    <message>
        <source>запись продаж record длиннее %1 строк</source>
        <translation>the sales record “record” is longer than %1 rows</translation>
    </message>
    <message>
        <source>запись продаж record шире %1 столбцов (строка %2)</source>
        <translation>the sales record “record” is wider than %1 columns (row %2)</translation>
    </message>
    <message>
        <source>строка %1, столбец %2 записи продаж</source>
        <translation>row %1, column %2 of the sales record</translation>
    </message>
    <message>
        <source>недопустимый знак в записи продаж, строка %1, столбец %2</source>
        <translation>a character not allowed in the sales record, row %1, column %2</translation>
    </message>
    <message>
        <source>файл больше %1, а файлы задач меньше</source>
        <translation>the file is larger than %1, and case files are smaller</translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-8</source>
        <translation>the file&apos;s text is not in UTF-8</translation>
    </message>
    <message>
        <source>это не файл задачи запасов</source>
        <translation>this is not a stock problem file</translation>
    </message>
    <message>
        <source>в файле нет версии формата</source>
        <translation>the file has no format version</translation>
    </message>
    <message>
        <source>версия формата записана не числом, а версии формата — целые числа от 1</source>
        <translation>the format version is not written as a number; format versions are whole numbers from 1</translation>
    </message>
    <message>
        <source>версия формата %1 неверна: версии формата — целые числа от 1</source>
        <translation>format version %1 is wrong: format versions are whole numbers from 1</translation>
    </message>
    <message>
        <source>файл записан более новой версией программы (версия формата %1, эта программа читает версии до %2)</source>
        <translation>the file was written by a newer version of the program (format version %1; this program reads versions up to %2)</translation>
    </message>
    <message>
        <source>нет числа столбцов таблицы спроса</source>
        <translation>the demand table&apos;s column count is missing</translation>
    </message>
    <message>
        <source>число столбцов таблицы спроса %1 вне пределов %2..%3</source>
        <translation>the demand table&apos;s column count %1 is outside %2..%3</translation>
    </message>
    <message>
        <source>(нужно 3 строки по 6 текстов)</source>
        <translation>(it needs 3 rows of 6 texts)</translation>
    </message>
    <message>
        <source>(нужно 4 строки одной длины, не короче числа столбцов без первого и не длиннее 99 текстов)</source>
        <translation>(it needs 4 rows of equal length, no shorter than the column count less one and no longer than 99 texts)</translation>
    </message>
    <message>
        <source>(нужно 2 строки по 4 текста)</source>
        <translation>(it needs 2 rows of 4 texts)</translation>
    </message>
    <message>
        <source>запись продаж record больше %1</source>
        <translation>the sales record “record” is larger than %1</translation>
    </message>
    <message>
        <source>неверные ограничения limits: %1</source>
        <translation>the plan limits “limits” are wrong: %1</translation>
    </message>
    <message>
        <source>ячейка вмещает не больше %1 знаков, и длинные тексты укорочены (ячеек: %2, первая — %3)</source>
        <translation>a cell holds at most %1 characters, and longer texts were cut (cells: %2, the first: %3)</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: он больше %2, а файлы задач меньше</source>
        <translation>Could not open the file %1: it is larger than %2, and case files are smaller</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <source>такого файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>такой папки нет</source>
        <translation>there is no such folder</translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>часть пути — не папка</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>файл больше, чем позволяет система</source>
        <translation>the file is larger than the system allows</translation>
    </message>
    <message>
        <source>диск открыт только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок в пути</source>
        <translation>too many symbolic links in the path</translation>
    </message>
    <message>
        <source>это именованный канал (FIFO), а не файл</source>
        <translation>this is a named pipe (FIFO), not a file</translation>
    </message>
    <message>
        <source>это устройство, а не файл</source>
        <translation>this is a device, not a file</translation>
    </message>
    <message>
        <source>это сокет, а не файл</source>
        <translation>this is a socket, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>неверные дни недели записи продаж recordGroup (нужно &quot;all&quot;, &quot;weekdays&quot; или &quot;each&quot;)</source>
        <translation>bad days of the week of the sales record recordGroup (&quot;all&quot;, &quot;weekdays&quot; or &quot;each&quot; expected)</translation>
    </message>
    <message>
        <source>неверный полупериод записи продаж recordHalfLife (нужно целое число дней от 1 до %1)</source>
        <translation>bad half-life of the sales record recordHalfLife (a whole number of days from 1 to %1 expected)</translation>
    </message>
</context>
<context>
    <name>CaseInput</name>
    <message>
        <source>%1: нужен массив чисел</source>
        <translation>%1: an array of numbers is needed</translation>
    </message>
    <message>
        <source>%1: нужно число</source>
        <translation>%1: a number is needed</translation>
    </message>
    <message>
        <source>%1: нужен массив массивов чисел</source>
        <translation>%1: an array of arrays of numbers is needed</translation>
    </message>
    <message>
        <source>%1: нужен объект {&quot;Delivered&quot;: целое, &quot;Sold&quot;: целое}</source>
        <translation>%1: an object {&quot;Delivered&quot;: whole, &quot;Sold&quot;: whole} is needed</translation>
    </message>
    <message>
        <source>record: нужно 3 массива дней, по массиву на газету</source>
        <translation>record: 3 arrays of days are needed, an array per title</translation>
    </message>
    <message>
        <source>name: нужен текст</source>
        <translation>name: a text is needed</translation>
    </message>
    <message>
        <source>неизвестный член «%1»: ожидаются %2</source>
        <translation>unknown member “%1”: expected are %2</translation>
    </message>
    <message>
        <source>нет члена «%1»</source>
        <translation>no member “%1”</translation>
    </message>
    <message>
        <source>record заменяет levels и frequencies: нужно что-то одно</source>
        <translation>record stands for levels and frequencies: give one or the other</translation>
    </message>
    <message>
        <source>строка длиннее %1</source>
        <translation>the line is longer than %1</translation>
    </message>
    <message>
        <source>строка не JSON: %1 (знак %2)</source>
        <translation>the line is not JSON: %1 (character %2)</translation>
    </message>
    <message>
        <source>нужен объект JSON</source>
        <translation>a JSON object is needed</translation>
    </message>
    <message>
        <source>%1: нужна дата ГГГГ-ММ-ДД, например &quot;2026-03-01&quot;</source>
        <translation>%1: a date YYYY-MM-DD is needed, e.g. &quot;2026-03-01&quot;</translation>
    </message>
</context>
<context>
    <name>CaseSolution</name>
    <message>
        <source>ни один план не укладывается в ограничения (limits)</source>
        <translation>no plan meets the limits (limits)</translation>
    </message>
    <message>
        <source>поиск остановлен раньше, чем нашёлся план, который укладывается в ограничения (limits)</source>
        <translation>the search was stopped before it found a plan that meets the limits (limits)</translation>
    </message>
</context>
<context>
    <name>CellText</name>
    <message>
        <source>в ячейку вошло знаков: %1 из %2 (она вмещает не больше %3)</source>
        <translation>the cell took %1 of %2 characters (it holds at most %3)</translation>
    </message>
    <message>
        <source>табуляции и переводы строк стали пробелами</source>
        <translation>tabs and line breaks became spaces</translation>
    </message>
    <message>
        <source>управляющие знаки убраны</source>
        <translation>control characters were removed</translation>
    </message>
    <message>
        <source>Вставлено с изменениями: %1</source>
        <translation>Pasted with changes: %1</translation>
    </message>
    <message>
        <source>Ячейка вмещает не больше %1 знаков</source>
        <translation>A cell holds at most %1 characters</translation>
    </message>
</context>
<context>
    <name>DemandHistory</name>
    <message>
        <source>завезено %1, а число экземпляров не бывает отрицательным</source>
        <translation>delivered %1, but a number of copies cannot be negative</translation>
    </message>
    <message>
        <source>продано %1, а число экземпляров не бывает отрицательным</source>
        <translation>sold %1, but a number of copies cannot be negative</translation>
    </message>
    <message>
        <source>продано %1, больше, чем завезено (%2)</source>
        <translation>sold %1, more than delivered (%2)</translation>
    </message>
    <message>
        <source>день %1 (считая с 0): %2</source>
        <translation>day %1 (counting from 0): %2</translation>
    </message>
    <message>
        <source>день %1 (считая с 0): вес %2 — не число от 0</source>
        <translation>day %1 (counting from 0): the weight %2 is not a number of at least 0</translation>
    </message>
</context>
<context>
    <name>NumericCase</name>
    <message>
        <source>%1: нужно %2 числа, а не %3</source>
        <translation>%1: %2 numbers are needed, not %3</translation>
    </message>
    <message>
        <source>%1: %2 не конечное число</source>
        <translation>%1: %2 is not a finite number</translation>
    </message>
    <message>
        <source>%1: %2 не целое число от -2147483648 до 2147483647</source>
        <translation>%1: %2 is not a whole number from -2147483648 to 2147483647</translation>
    </message>
    <message>
        <source>shares: нужно 3 строки по 3 числа</source>
        <translation>shares: 3 rows of 3 numbers are needed</translation>
    </message>
    <message>
        <source>levels: нужно от 2 до 99 уровней спроса, а не %1</source>
        <translation>levels: 2 to 99 demand levels are needed, not %1</translation>
    </message>
    <message>
        <source>frequencies: нужно 3 строки, по строке на газету, а не %1</source>
        <translation>frequencies: 3 rows are needed, a row per title, not %1</translation>
    </message>
    <message>
        <source>%1: нужно %2 чисел, по числу уровней, а не %3</source>
        <translation>%1: %2 numbers are needed, one per level, not %3</translation>
    </message>
    <message>
        <source>record: нет ни одного дня</source>
        <translation>record: there is not a single day</translation>
    </message>
    <message>
        <source>group: нужен текст &quot;all&quot;, &quot;weekdays&quot; или &quot;each&quot;</source>
        <translation>group: the text &quot;all&quot;, &quot;weekdays&quot; or &quot;each&quot; is needed</translation>
    </message>
    <message>
        <source>half_life: нужно число дней больше 0 (или null: все дни равны)</source>
        <translation>half_life: a number of days above 0 is needed (or null: every day alike)</translation>
    </message>
    <message>
        <source>group и half_life — о записи продаж: нужен record</source>
        <translation>group and half_life are about a sales record: a record is needed</translation>
    </message>
</context>
<context>
    <name>PlanLimitsJson</name>
    <message>
        <source>%1 — не целое число от 0 до %2</source>
        <translation>%1 is not a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>%1 — не доля от 0 до 1</source>
        <translation>%1 is not a share from 0 to 1</translation>
    </message>
    <message>
        <source>%1 — не список из трёх чисел (null — без ограничения)</source>
        <translation>%1 is not a list of three numbers (null for no limit)</translation>
    </message>
    <message>
        <source>%1 газеты %2</source>
        <translation>%1 of title %2</translation>
    </message>
    <message>
        <source>ограничения — не объект JSON</source>
        <translation>the limits are not a JSON object</translation>
    </message>
    <message>
        <source>неизвестное ограничение «%1»: ожидаются %2</source>
        <translation>unknown limit &apos;%1&apos;: expected %2</translation>
    </message>
    <message>
        <source>бюджет %1 — не число от 0</source>
        <translation>the budget %1 is not a number of at least 0</translation>
    </message>
    <message>
        <source>место %1</source>
        <translation>the space %1</translation>
    </message>
    <message>
        <source>бюджет меньше 0</source>
        <translation>the budget is below 0</translation>
    </message>
    <message>
        <source>место меньше 0</source>
        <translation>the space is below 0</translation>
    </message>
    <message>
        <source>у газеты %1 запас меньше 0</source>
        <translation>title %1 has a stock below 0</translation>
    </message>
    <message>
        <source>у газеты %1 наименьший запас больше наибольшего</source>
        <translation>title %1 has a minimum stock above its maximum</translation>
    </message>
    <message>
        <source>у газеты %1 уровень обслуживания вне пределов 0..100 %</source>
        <translation>title %1 has a service level outside 0..100 %</translation>
    </message>
    <message>
        <source>у газеты %1 доля сдачи вне пределов 0..100 %</source>
        <translation>title %1 has a return share outside 0..100 %</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>Наибольший уровень спроса больше %1: с такими уровнями поиск перебирает каждый план и займёт годы. Считайте спрос в более крупных единицах (например, в сотнях экземпляров), чтобы уровни были не больше %1</source>
        <translation>The largest demand level is above %1: with such levels the search tries every plan and will take years. Count demand in larger units (hundreds of copies, say), so that the levels are at most %1</translation>
    </message>
</context>
<context>
    <name>SalesRecordCsv</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>«%1…»</source>
        <translation>“%1…”</translation>
    </message>
    <message>
        <source>строка %1, столбец %2</source>
        <translation>line %1, column %2</translation>
    </message>
    <message>
        <source>%1: кавычка, которой начинается поле, не закрыта</source>
        <translation>%1: the quote that opens the field is not closed</translation>
    </message>
    <message>
        <source>%1: после закрывающей кавычки поля идёт %2, а не разделитель; кавычка внутри поля пишется двумя кавычками</source>
        <translation>%1: the field&apos;s closing quote is followed by %2, not by a separator; a quote inside a field is written as two quotes</translation>
    </message>
    <message>
        <source>«День»</source>
        <translation>“Day”</translation>
    </message>
    <message>
        <source>«%1: завезено»</source>
        <translation>“%1: delivered”</translation>
    </message>
    <message>
        <source>«%1: продано»</source>
        <translation>“%1: sold”</translation>
    </message>
    <message>
        <source>ожидаются %1 (или «Газета 1: завезено» и так далее)</source>
        <translation>expected: %1 (or “Title 1: delivered” and so on)</translation>
    </message>
    <message>
        <source>%1 — дробное число, а экземпляры считаются целыми</source>
        <translation>%1 is a fraction, but copies are whole numbers</translation>
    </message>
    <message>
        <source>%1 — слишком большое число (больше 2147483647)</source>
        <translation>%1 is too large a number (above 2147483647)</translation>
    </message>
    <message>
        <source>%1 — то ли %2 (знак между разрядами), то ли %3 (знак перед дробной частью); запишите число без этого знака или с пробелом между разрядами</source>
        <translation>%1 is either %2 (a thousands separator) or %3 (a decimal separator); write the number without this mark, or with a space between thousands</translation>
    </message>
    <message>
        <source>%1 — не число экземпляров (в нём знак U+%2)</source>
        <translation>%1 is not a number of copies (it holds the character U+%2)</translation>
    </message>
    <message>
        <source>%1 — не число экземпляров</source>
        <translation>%1 is not a number of copies</translation>
    </message>
    <message>
        <source>запись пуста: в ней нет ни строки</source>
        <translation>the record is empty: it has no lines</translation>
    </message>
    <message>
        <source>строка %1: в заголовке больше %2 столбцов</source>
        <translation>line %1: the header has more than %2 columns</translation>
    </message>
    <message>
        <source>строка %1 — не заголовок: в ней числа, а не названия столбцов; %2</source>
        <translation>line %1 is not a header: it holds numbers, not column names; %2</translation>
    </message>
    <message>
        <source>%1: неизвестный столбец %2 (поля разделяются табуляцией, точкой с запятой или запятой); %3</source>
        <translation>%1: unknown column %2 (fields are separated by a tab, a semicolon or a comma); %3</translation>
    </message>
    <message>
        <source>%1: неизвестный столбец %2; %3</source>
        <translation>%1: unknown column %2; %3</translation>
    </message>
    <message>
        <source>%1: столбец %2 уже есть (столбец %3 %4)</source>
        <translation>%1: column %2 is already there (column %3 %4)</translation>
    </message>
    <message>
        <source>%1: есть столбец %2, но нет столбца «%3: %4»</source>
        <translation>%1: there is column %2, but no column “%3: %4”</translation>
    </message>
    <message>
        <source>завезено</source>
        <translation>delivered</translation>
    </message>
    <message>
        <source>продано</source>
        <translation>sold</translation>
    </message>
    <message>
        <source>строка %1: нет столбцов ни одной газеты; %2</source>
        <translation>line %1: there are no columns for any title; %2</translation>
    </message>
    <message>
        <source>строка %1: в записи больше %2 дней</source>
        <translation>line %1: the record has more than %2 days</translation>
    </message>
    <message>
        <source>%1: поле за последним столбцом заголовка</source>
        <translation>%1: a field beyond the header&apos;s last column</translation>
    </message>
    <message>
        <source>%1: поля нет (полей в строке %2, столбцов в заголовке %3)</source>
        <translation>%1: the field is missing (fields in the line: %2, columns in the header: %3)</translation>
    </message>
    <message>
        <source>%1: поле пусто, а в %2 — %3; если за день нет записи, оставьте пустыми оба</source>
        <translation>%1: the field is empty, but %2 holds %3; where a day has no record, leave both empty</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>половина пары UTF-16 без второй половины: файл повреждён</source>
        <translation>half of a UTF-16 pair without its other half: the file is damaged</translation>
    </message>
    <message>
        <source>в конце файла лишний байт: в кодировке UTF-16 (по метке в начале файла) байтов чётное число, и файл, должно быть, обрезан</source>
        <translation>an extra byte at the end of the file: UTF-16 (as the mark at its start says) has an even number of bytes, so the file must have been cut short</translation>
    </message>
    <message>
        <source>строка %1: в ней %2 знаков, а строка записи — не больше %3</source>
        <translation>line %1 has %2 characters, but a line of a record has at most %3</translation>
    </message>
    <message>
        <source>текст записи больше %1</source>
        <translation>the record&apos;s text is larger than %1</translation>
    </message>
    <message>
        <source>файл больше %1, а запись продаж за миллион дней занимает около 30 МБ</source>
        <translation>the file is larger than %1, and a sales record of a million days takes about 30 MB</translation>
    </message>
    <message>
        <source>строка %1, байт %2: байт %3 не из кодировки UTF-8, хотя %4 (неверных байтов в файле: %5); сохраните файл в UTF-8 заново</source>
        <translation>line %1, byte %2: the byte %3 is not UTF-8, though %4 (bytes that are not: %5); save the file as UTF-8 again</translation>
    </message>
    <message>
        <source>файл начинается её меткой</source>
        <translation>the file starts with its mark</translation>
    </message>
    <message>
        <source>остальной текст файла в ней</source>
        <translation>the rest of the file is</translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-8</source>
        <translation>the file&apos;s text is not in UTF-8</translation>
    </message>
    <message>
        <source>текст файла ни в кодировке UTF-8, ни в Windows-1251</source>
        <translation>the file&apos;s text is neither in UTF-8 nor in Windows-1251</translation>
    </message>
    <message>
        <source>в записи нет столбца «День» с датами</source>
        <translation>the record has no “Day” column of dates</translation>
    </message>
    <message>
        <source>в записи нет ни одного дня</source>
        <translation>the record has no day</translation>
    </message>
    <message>
        <source>строка %1: день не указан, а в других строках даты</source>
        <translation>line %1: the day is missing, and the other lines have dates</translation>
    </message>
    <message>
        <source>строка %1: день «%2» — не дата</source>
        <translation>line %1: the day “%2” is not a date</translation>
    </message>
    <message>
        <source>строки %1 и %2: один и тот же день дважды (%3 и %4)</source>
        <translation>lines %1 and %2: the same day twice (%3 and %4)</translation>
    </message>
    <message>
        <source>даты идут не по порядку: строка %1 (%2) после строки %3 (%4)</source>
        <translation>the dates are out of order: line %1 (%2) comes after line %3 (%4)</translation>
    </message>
</context>
<context>
    <name>SolveCommandLine</name>
    <message>
        <source>не удалось записать в стандартный вывод: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Подробнее: «%1 --help».</source>
        <translation>Try &apos;%1 --help&apos; for more information.</translation>
    </message>
    <message>
        <source>Неизвестный параметр «%1».</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Неизвестные параметры: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Нет значения после «%1».</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Лишнее значение после «%1».</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 принимает целое число от %2 до %3, а не «%4»</source>
        <translation>%1 takes a whole number from %2 to %3, not &apos;%4&apos;</translation>
    </message>
    <message>
        <source>Использование: %1 [параметры] %2</source>
        <translation>Usage: %1 [options] %2</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Аргументы:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>Показать эту справку и выйти.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Показать версию программы и выйти.</source>
        <translation>Show the program&apos;s version and exit.</translation>
    </message>
    <message>
        <source>Добавить K лучших планов с их прибылью.</source>
        <translation>Add the K best plans with their profits.</translation>
    </message>
    <message>
        <source>Добавить лучший план, когда никто не переключается на другую газету.</source>
        <translation>Add the best plan when nobody switches titles.</translation>
    </message>
    <message>
        <source>Добавить показатели лучшего плана по каждой газете.</source>
        <translation>Add the best plan&apos;s figures per title.</translation>
    </message>
    <message>
        <source>Добавить распределение дня лучшего плана: его среднее, вероятность дня в убыток, квантили, худший и лучший день, вероятность распродать каждую газету.</source>
        <translation>Add the distribution of the best plan&apos;s day: its mean, the chance of a day at a loss, quantiles, the worst and best day, each title&apos;s chance of selling out.</translation>
    </message>
    <message>
        <source>Писать строку заголовков и по строке CSV на задачу вместо строк JSON.</source>
        <translation>Write a header row and a CSV row per case instead of JSON lines.</translation>
    </message>
    <message>
        <source>Потоков на поиск (0 — столько, сколько ему на пользу; по умолчанию 1, когда решается несколько задач сразу, иначе 0).</source>
        <translation>Threads per search (0: as many as it gains from; default 1 when several cases run at once, else 0).</translation>
    </message>
    <message>
        <source>Задач, решаемых сразу (по умолчанию по одной на каждый процессор, доступный процессу).</source>
        <translation>Cases solved at once (default: one per CPU the process may use).</translation>
    </message>
    <message>
        <source>Десятичный разделитель в текстах файлов задач, «,» или «.» (по умолчанию — тот, что в региональных настройках, как их читает окно).</source>
        <translation>The decimal separator of the case files&apos; texts, &apos;,&apos; or &apos;.&apos; (default: the locale&apos;s, as the window reads them).</translation>
    </message>
    <message>
        <source>Прерывать поиск каждой задачи через S секунд и давать лучший найденный план с пометкой &quot;stopped&quot; (по умолчанию без предела; задача, с уровнями которой поиск занял бы годы, тогда отклоняется).</source>
        <translation>Stop each case&apos;s search after S seconds and give the best plan found so far, marked &quot;stopped&quot; (default: no bound; a case whose levels would make the search take years is then refused).</translation>
    </message>
    <message>
        <source>Номер первой строки стандартного ввода, по которому называются задачи без &quot;name&quot; (по умолчанию 1): часть большего ввода даёт строкам номера одного прогона.</source>
        <translation>The number of standard input&apos;s first line, which names the cases without a &quot;name&quot; (default 1): a shard of a larger input gives the lines the numbers of a single run.</translation>
    </message>
    <message>
        <source>файлы</source>
        <translation>files</translation>
    </message>
    <message>
        <source>Файлы задач (.%1); «-» или ни одного — строки JSON со стандартного ввода.</source>
        <translation>Case files (.%1); &apos;-&apos; or none reads JSON lines from standard input.</translation>
    </message>
    <message>
        <source>[файл|-]...</source>
        <translation>[file|-]...</translation>
    </message>
    <message>
        <source>Решает задачи газетного киоска о запасах без окна: заказ трёх газет с наибольшей ожидаемой прибылью, по строке JSON (или строке CSV) на задачу, в порядке ввода.</source>
        <translation>Solves newspaper seller&apos;s stock problems without the window: the order of three titles with the greatest expected profit, one JSON line (or CSV row) per case, in input order.</translation>
    </message>
    <message>
        <source>--separator принимает «,» или «.», а не «%1»</source>
        <translation>--separator takes &apos;,&apos; or &apos;.&apos;, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--case-seconds принимает число секунд больше 0 и не больше 1000000, а не «%1»</source>
        <translation>--case-seconds takes a number of seconds above 0 and up to 1000000, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>пустое имя файла («-» читает стандартный ввод)</source>
        <translation>a file name is empty (&apos;-&apos; reads standard input)</translation>
    </message>
</context>
<context>
    <name>SolveRun</name>
    <message numerus="yes">
        <source>решено задач: %1</source>
        <translation>
            <numerusform>%1 case done</numerusform>
            <numerusform>%1 cases done</numerusform>
        </translation>
    </message>
    <message>
        <source>не удалось прочитать стандартный ввод: %1</source>
        <translation>cannot read standard input: %1</translation>
    </message>
    <message>
        <source>не удалось записать результаты: %1</source>
        <translation>cannot write the results: %1</translation>
    </message>
</context>
<context>
    <name>TableLayout</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Цены на газету</source>
        <translation>Newspaper prices</translation>
    </message>
    <message>
        <source>Спрос на газету</source>
        <translation>Newspaper demand</translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Не читается: газета не заменяет сама себя</source>
        <translation>Not read: a title cannot replace itself</translation>
    </message>
    <message>
        <source>Закупка</source>
        <translation>Purchase</translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation>Sale</translation>
    </message>
    <message>
        <source>Сдача</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Спрос</source>
        <translation>Demand</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Запас</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Прибыль</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>%1, строка %2, столбец %3</source>
        <translation>%1, row %2, column %3</translation>
    </message>
    <message>
        <source>Уровень спроса, столбец %1</source>
        <translation>Demand level, column %1</translation>
    </message>
    <message>
        <source>Частота спроса %1, столбец %2</source>
        <translation>Demand frequency %1, column %2</translation>
    </message>
    <message>
        <source>Цены, %1, %2</source>
        <translation>Prices, %1, %2</translation>
    </message>
</context>
<context>
    <name>TableReader</name>
    <message>
        <source>ячейка пуста: введите целое число, например %1</source>
        <translation>the cell is empty: type a whole number, for example %1</translation>
    </message>
    <message>
        <source>ячейка пуста: введите число, например %1</source>
        <translation>the cell is empty: type a number, for example %1</translation>
    </message>
    <message>
        <source>уберите пробел после числа</source>
        <translation>remove the space after the number</translation>
    </message>
    <message>
        <source>число слишком мало: наименьшее -2147483648</source>
        <translation>the number is too small: the smallest is -2147483648</translation>
    </message>
    <message>
        <source>число слишком велико: наибольшее 2147483647</source>
        <translation>the number is too large: the largest is 2147483647</translation>
    </message>
    <message>
        <source>число слишком велико: наибольшее $FFFFFFFF</source>
        <translation>the number is too large: the largest is $FFFFFFFF</translation>
    </message>
    <message>
        <source>уровень спроса должен быть целым числом, например %1</source>
        <translation>a demand level must be a whole number, for example %1</translation>
    </message>
    <message>
        <source>частота должна быть целым числом, например %1</source>
        <translation>a frequency must be a whole number, for example %1</translation>
    </message>
    <message>
        <source>это не целое число: введите, например, %1</source>
        <translation>this is not a whole number: type, for example, %1</translation>
    </message>
    <message>
        <source>дробную часть отделяйте запятой: %1</source>
        <translation>use a comma as the decimal separator: %1</translation>
    </message>
    <message>
        <source>дробную часть отделяйте точкой: %1</source>
        <translation>use a point as the decimal separator: %1</translation>
    </message>
    <message>
        <source>число слишком велико: введите не больше 1E308</source>
        <translation>the number is too large: type at most 1E308</translation>
    </message>
    <message>
        <source>это не число: введите, например, %1</source>
        <translation>this is not a number: type, for example, %1</translation>
    </message>
</context>
<context>
    <name>TitleNames</name>
    <message>
        <source>Известия</source>
        <translation>Izvestia</translation>
    </message>
    <message>
        <source>Правда</source>
        <translation>Pravda</translation>
    </message>
    <message>
        <source>SPID-инфо</source>
        <translation>SPID-info</translation>
    </message>
    <message>
        <source>в имени недопустимый знак: имя пишется в одну строку, без табуляций и других управляющих знаков</source>
        <translation>a character not allowed in the name: a name is one line, without tabs or other control characters</translation>
    </message>
    <message>
        <source>имя не может быть пустым</source>
        <translation>the name cannot be empty</translation>
    </message>
    <message>
        <source>имя длиннее %1 знаков</source>
        <translation>the name is longer than %1 characters</translation>
    </message>
    <message>
        <source>другая газета уже называется «%1»: имена газет должны различаться</source>
        <translation>another title is already called “%1”: title names must differ</translation>
    </message>
</context>
<context>
    <name>WeekDemand</name>
    <message>
        <source>понедельник</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>вторник</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>среда</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>четверг</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>пятница</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>суббота</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>воскресенье</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>все дни</source>
        <translation>all days</translation>
    </message>
    <message>
        <source>будни</source>
        <translation>weekdays</translation>
    </message>
</context>
<context>
    <name>ZapasModule</name>
    <message>
        <source>%1: нужно число, а не %2</source>
        <translation>%1: a number is needed, not %2</translation>
    </message>
    <message>
        <source>%1: нужна последовательность %2, а не %3</source>
        <translation>%1: a sequence of %2 is needed, not %3</translation>
    </message>
    <message>
        <source>%1: нужно не больше %2 %3, а не %4</source>
        <translation>%1: at most %2 %3 are taken, not %4</translation>
    </message>
    <message>
        <source>%1: нужно не больше %2 %3, а дано больше</source>
        <translation>%1: at most %2 %3 are taken, and more are given</translation>
    </message>
    <message>
        <source>чисел</source>
        <translation>numbers</translation>
    </message>
    <message>
        <source>%1: нужна дата дня, а не numpy.datetime64 с единицей %2</source>
        <translation>%1: a day&apos;s date is needed, not a numpy.datetime64 in units of %2</translation>
    </message>
    <message>
        <source>%1: нужна дата (текст ГГГГ-ММ-ДД, datetime.date или numpy.datetime64), а не %2</source>
        <translation>%1: a date is needed (a YYYY-MM-DD text, a datetime.date or a numpy.datetime64), not %2</translation>
    </message>
    <message>
        <source>%1: нужен словарь {&quot;Delivered&quot;: целое, &quot;Sold&quot;: целое} (и &quot;Date&quot;: дата, если есть)</source>
        <translation>%1: a dict {&quot;Delivered&quot;: whole number, &quot;Sold&quot;: whole number} is needed (and &quot;Date&quot;: a date, if there is one)</translation>
    </message>
    <message>
        <source>дней</source>
        <translation>days</translation>
    </message>
    <message>
        <source>record: нужно 3 последовательности дней, по одной на газету</source>
        <translation>record: 3 sequences of days are needed, one per title</translation>
    </message>
    <message>
        <source>последовательностей дней</source>
        <translation>sequences of days</translation>
    </message>
    <message>
        <source>group: нужен текст &quot;all&quot;, &quot;weekdays&quot; или &quot;each&quot;, а не %1</source>
        <translation>group: the text &quot;all&quot;, &quot;weekdays&quot; or &quot;each&quot; is needed, not %1</translation>
    </message>
    <message>
        <source>limits: нужен словарь с именами %1, а не %2</source>
        <translation>limits: a dict with the names %1 is needed, not %2</translation>
    </message>
    <message>
        <source>limits: имена членов — тексты, а не %1</source>
        <translation>limits: the members&apos; names are texts, not %1</translation>
    </message>
    <message>
        <source>строк</source>
        <translation>rows</translation>
    </message>
    <message>
        <source>нужны levels и frequencies или record</source>
        <translation>levels and frequencies, or record, are needed</translation>
    </message>
    <message>
        <source>timeout: нужно число секунд больше 0, а не %1</source>
        <translation>timeout: a number of seconds above 0 is needed, not %1</translation>
    </message>
    <message>
        <source>%1 (или задайте timeout)</source>
        <translation>%1 (or set a timeout)</translation>
    </message>
    <message>
        <source>%1 остановлен через %2 с (timeout)</source>
        <translation>%1 stopped after %2 s (timeout)</translation>
    </message>
    <message>
        <source>%1: нужно целое число от 0, а не %2</source>
        <translation>%1: a whole number from 0 is needed, not %2</translation>
    </message>
    <message>
        <source>поиск</source>
        <translation>the search</translation>
    </message>
    <message>
        <source>поиск для %1</source>
        <translation>the search for %1</translation>
    </message>
    <message>
        <source>: план не доказан лучшим</source>
        <translation>: the plan is not proven the best</translation>
    </message>
    <message>
        <source>separator: нужна &apos;,&apos; или &apos;.&apos;, а не %1</source>
        <translation>separator: &apos;,&apos; or &apos;.&apos; is needed, not %1</translation>
    </message>
    <message>
        <source>text: нужна строка JSON (str или bytes), а не %1</source>
        <translation>text: a JSON line (str or bytes) is needed, not %1</translation>
    </message>
    <message>
        <source>number: нужен номер строки от 1, а не %1</source>
        <translation>number: a line number from 1 is needed, not %1</translation>
    </message>
    <message>
        <source>plan: нужно 3 числа, а не %1</source>
        <translation>plan: 3 numbers are needed, not %1</translation>
    </message>
    <message>
        <source>plan[%1]: %2 не целое число от 0 до 2147483647</source>
        <translation>plan[%1]: %2 is not a whole number from 0 to 2147483647</translation>
    </message>
    <message>
        <source>расчёт дней</source>
        <translation>the days&apos; calculation</translation>
    </message>
</context>
</TS>
