<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CalculationHelpWindow</name>
    <message>
        <source>Как считается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;
&lt;h1&gt;Как считается&lt;/h1&gt;
&lt;p&gt;Программа ищет, сколько экземпляров каждой из трёх газет заказать на день, чтобы ожидаемая прибыль была
наибольшей. Всё, что она знает, — три таблицы главного окна.&lt;/p&gt;

&lt;h2&gt;Таблицы и единицы&lt;/h2&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;«{prices}»&lt;/b&gt;: для каждой газеты цена закупки одного экземпляра («{purchase}»), цена продажи
(«{sale}») и цена, по которой непроданный экземпляр сдаётся обратно («{handBack}»), — в любых денежных единицах,
одних для всех цен. Столбцы «{share0}», «{share1}», «{share2}» — &lt;b&gt;доли&lt;/b&gt; покупателей газеты
строки, которые, не найдя её, берут газету столбца: это дроби ({fraction} — четыре десятых), а не проценты.
Клетки на диагонали не читаются.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;«{demand}»&lt;/b&gt;: в строке «{levels}» — уровни спроса, сколько экземпляров спрашивают за день (целые
числа); в строке газеты — &lt;b&gt;частоты&lt;/b&gt;: сколько дней спрос на неё был таким, целыми числами. Частоты
приводятся к процентам: каждая делится на сумму своей строки и умножается на 100.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;«{results}»&lt;/b&gt;: лучший найденный план — «{stock}» каждой газеты в экземплярах — и «{profit}» каждой газеты и
«{total}» за день.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Числа пишутся с десятичным разделителем региональных настроек (сейчас — «{separator}»).&lt;/p&gt;
&lt;p&gt;Газеты названы, как во встроенном примере; своё имя газете даёт двойной щелчок по её имени в таблице или
«Правка» → «Переименовать газету…». Здесь пример разобран со встроенными именами.&lt;/p&gt;

&lt;h2&gt;Как оценивается один план&lt;/h2&gt;
&lt;ol&gt;
&lt;li&gt;&lt;b&gt;Свой спрос.&lt;/b&gt; Для каждой газеты и каждого уровня спроса: если спрос не меньше запаса, продаётся весь
запас, а недостающее — неудовлетворённый спрос; если меньше, продаётся столько, сколько спросили, а остаток
остаётся. Всё взвешивается частотами этого уровня.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Спрос переключения.&lt;/b&gt; Из покупателей, не получивших газету, к другим газетам уходит неудовлетворённый
спрос, умноженный на среднее двух долей переключения этой газеты. Этот спрос предлагается &lt;b&gt;целиком каждой&lt;/b&gt;
из двух других газет, а не делится между ними по долям; поэтому важна только сумма двух долей газеты.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Дополнительные продажи.&lt;/b&gt; Каждая газета продаёт из своего остатка спрос переключения обеих других газет,
но не больше остатка. Что осталось и после этого, сдаётся обратно.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Прибыль.&lt;/b&gt; Прибыль газеты = −запас × цена закупки + (продано своим + продано перешедшим) × цена продажи
+ сдано × цена сдачи. «Итого» — сумма прибылей трёх газет.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;Все вычисления идут в 80-битной расширенной точности и округляются до double там, где число сохраняется;
поэтому результат одинаков до последнего бита при каждом расчёте.&lt;/p&gt;

&lt;h2&gt;Что перебирает поиск&lt;/h2&gt;
&lt;p&gt;Кнопка «=» пробует все планы, в которых запас каждой газеты — от 0 до наибольшего уровня спроса, по одному
экземпляру: при наибольшем уровне m это (m + 1)³ планов. Показывается план с наибольшим «Итого»; из планов с
равным итогом — первый по порядку (меньший запас «Известий», затем «Правды», затем «SPID-инфо»). План с итогом
0 и меньше не показывается: если прибыли не даёт ни один план, таблица «{results}» не меняется. Долгий поиск можно
прервать; тогда показан лучший из проверенных планов.&lt;/p&gt;

&lt;h2&gt;Пример, с которым открывается окно&lt;/h2&gt;
&lt;p&gt;Уровни спроса {levelList}; частоты «Известий» {frequencies0}, «Правды» {frequencies1},
«SPID-инфо» {frequencies2} (суммы строк — по 100). Поиск перебирает {side}³ = {plans} план. Лучший —
&lt;b&gt;{stock0}, {stock1} и {stock2}&lt;/b&gt; экземпляров; вот как он считается (количества — средние за день):&lt;/p&gt;
&lt;table border=&quot;1&quot; cellspacing=&quot;0&quot; cellpadding=&quot;3&quot;&gt;
&lt;tr&gt;&lt;th&gt;&lt;/th&gt;&lt;th&gt;{name0}&lt;/th&gt;&lt;th&gt;{name1}&lt;/th&gt;&lt;th&gt;{name2}&lt;/th&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;{stock}&lt;/th&gt;&lt;td&gt;{stock0}&lt;/td&gt;&lt;td&gt;{stock1}&lt;/td&gt;&lt;td&gt;{stock2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Свой спрос&lt;/th&gt;&lt;td&gt;{demand0}&lt;/td&gt;&lt;td&gt;{demand1}&lt;/td&gt;&lt;td&gt;{demand2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Продано своим&lt;/th&gt;&lt;td&gt;{sold0}&lt;/td&gt;&lt;td&gt;{sold1}&lt;/td&gt;&lt;td&gt;{sold2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Не хватило своим&lt;/th&gt;&lt;td&gt;{unmet0}&lt;/td&gt;&lt;td&gt;{unmet1}&lt;/td&gt;&lt;td&gt;{unmet2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Уходят к другим газетам&lt;/th&gt;&lt;td&gt;{away0} = {rate0} × {unmet0}&lt;/td&gt;&lt;td&gt;{away1} = {rate1} × {unmet1}&lt;/td&gt;&lt;td&gt;{away2} = {rate2} × {unmet2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Продано перешедшим&lt;/th&gt;&lt;td&gt;{extra0} = {away1} + {away2}&lt;/td&gt;&lt;td&gt;{extra1} (нет остатка)&lt;/td&gt;&lt;td&gt;{extra2} = {away0} + {away1}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Сдано&lt;/th&gt;&lt;td&gt;{back0}&lt;/td&gt;&lt;td&gt;{back1}&lt;/td&gt;&lt;td&gt;{back2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;{profit}&lt;/th&gt;&lt;td&gt;{profit0}&lt;/td&gt;&lt;td&gt;{profit1}&lt;/td&gt;&lt;td&gt;{profit2}&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;
&lt;p&gt;Прибыль «Известий»: −{stock0} × {purchase0} + ({sold0} + {extra0}) × {sale0} + {back0} × {return0} = {profit0}; прибыль «SPID-инфо»:
−{stock2} × {purchase2} + ({sold2} + {extra2}) × {sale2} + {back2} × {return2} = {profit2}. &lt;b&gt;{total} {totalValue}.&lt;/b&gt; Если бы никто не переключался, лучшим был бы
план {alone0}, {alone1}, {alone2} с итогом {aloneTotal}: переключение покупателей стоит здесь {worth} в день.&lt;/p&gt;

&lt;h2&gt;Как пишутся числа&lt;/h2&gt;
&lt;p&gt;Запасы, прибыли и итоги пишутся так же, как в таблице «{results}»: до 15 значащих цифр, без лишних нулей, с
десятичным разделителем региональных настроек. С фиксированным числом знаков пишутся числа, которые так читаются
лучше: средние количества экземпляров — не больше 4 знаков после разделителя (без лишних нулей); выручка, затраты,
выручка от сдачи и разницы итогов — с 4 знаками (цены бывают в долях копейки); доля удовлетворённого спроса — в
процентах с одним знаком.&lt;/p&gt;

&lt;h2&gt;Окно «Подробности расчёта»&lt;/h2&gt;
&lt;p&gt;«Расчёт» → «Подробности…» (Ctrl+D) показывает разбор плана из таблицы «{results}», десять лучших планов, сравнение
с планом без переключения, графики прибыли и спроса и замечания к данным. Любую таблицу можно скопировать
(Ctrl+C) и вставить в электронную таблицу; «Сохранить отчёт…» (Ctrl+P) записывает всё в один PDF с датой.
Esc закрывает это окно и окно «Подробности расчёта».&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaseDocument</name>
    <message>
        <source>Файлы задач запасов (*.%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaseFile</name>
    <message>
        <source>таблицы цен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>таблицы спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>таблицы итогов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверная форма %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>недопустимый знак в ячейке %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверный список имён газет titles (нужно %1 текста)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверное имя газеты %1 в списке titles: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл больше 4 МБ, а файлы задач меньше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не файл задачи запасов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в файле нет версии формата</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>версия формата записана не числом, а версии формата — целые числа от 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>версия формата %1 неверна: версии формата — целые числа от 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл записан более новой версией программы (версия формата %1, эта программа читает версии до %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет числа столбцов таблицы спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число столбцов таблицы спроса %1 вне пределов %2..%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(нужно 3 строки по 6 текстов)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(нужно 4 строки одной длины, не короче числа столбцов без первого и не длиннее 99 текстов)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(нужно 2 строки по 4 текста)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ячейка вмещает не больше %1 знаков, и длинные тексты укорочены (ячеек: %2, первая — %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>такого файла нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>такой папки нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>часть пути — не папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл больше, чем позволяет система</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диск открыт только для чтения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>слишком много символических ссылок в пути</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это именованный канал (FIFO), а не файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это устройство, а не файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это сокет, а не файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: он больше 4 МБ, а файлы задач меньше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CellText</name>
    <message>
        <source>в ячейку вошло знаков: %1 из %2 (она вмещает не больше %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>табуляции и переводы строк стали пробелами</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>управляющие знаки убраны</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставлено с изменениями: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ячейка вмещает не больше %1 знаков</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DemandHistory</name>
    <message>
        <source>завезено %1, а число экземпляров не бывает отрицательным</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>продано %1, а число экземпляров не бывает отрицательным</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>продано %1, больше, чем завезено (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsCharts</name>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsParts</name>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsReport</name>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итог, если менять запас одной газеты (другие — как в плане)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запас газеты, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итого, прибыль за день</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Распределение спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос, экз. в день</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доля дней, %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsWindow</name>
    <message>
        <source>Графики</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать этот график в файл PNG или SVG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>График прибыли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Распределение спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итог, если менять запас одной газеты (другие — как в плане)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запас газеты, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итого, прибыль за день</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос, экз. в день</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доля дней, %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: запас %2 экз., итого %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: спрос %2 экз. в %3 % дней</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет расчёта.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт расчёт кривых…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмечен запас плана, вокруг которого построены кривые.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наведите указатель на график, чтобы увидеть значения ближайшей точки.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать рисунок в файл «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Без переключения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>С
переключением</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Без
переключения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разница</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запас: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итого</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение не получено: поиск остановлен ошибкой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт поиск лучшего плана без переключения…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лучший план, если бы никто из не получивших газету не брал другую (все доли переключения 0), и его итог. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Без переключения ни один план не приносит прибыли; его итог считается равным 0. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переключение покупателей стоит при этих таблицах %1 в день: на столько итог с ним больше.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Расчёт был прерван, поэтому планы — лучшие из проверенных.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заказать, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько экземпляров газеты заказать на день по этому плану.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос своих покупателей, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько экземпляров в среднем спрашивают покупатели, пришедшие именно за этой газетой (по частотам спроса).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Продано своим покупателям, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько экземпляров в среднем покупают покупатели, пришедшие за этой газетой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не хватило своим покупателям, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько покупателей этой газеты в среднем уходят ни с чем, потому что газета распродана.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Уходят к другим газетам, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос переключения: сколько из не получивших газету берут вместо неё другую (их число умножено на среднее двух долей переключения). Этот спрос предлагается целиком каждой из двух других газет, а не делится между ними.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Продано перешедшим покупателям, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько оставшихся экземпляров в среднем покупают покупатели, не нашедшие другую газету: спрос переключения обеих других газет, но не больше остатка.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сдано обратно, экз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сколько непроданных экземпляров в среднем остаётся и сдаётся по цене сдачи.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос удовлетворён</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доля спроса своих покупателей, которую покрывает запас: продано своим / спрос.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выручка от продаж</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проданные экземпляры (своим и перешедшим покупателям) по цене продажи.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Затраты на закупку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все заказанные экземпляры по цене закупки: они оплачиваются, даже если не проданы.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выручка от сдачи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сданные экземпляры по цене сдачи.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выручка от продаж − затраты на закупку + выручка от сдачи; те же числа, что в таблице «Итоги».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>План</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разбор плана</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ни один план не приносит прибыли с этими таблицами, поэтому таблица «Итоги» не изменилась. Лучшие из планов с прибылью 0 и меньше — на вкладке «Лучшие планы».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>План нельзя разобрать: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>План из таблицы «Итоги»: %1, %2 и %3 экз. Количества — средние за день по частотам спроса; деньги — в тех же единицах, что цены. Спрос, уходящий от распроданной газеты, предлагается целиком каждой из двух других газет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подсказки строк объясняют каждую строку.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проблема запасов: подробности расчёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчёт составлен %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лучшие планы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка данных</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Что замечено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ячейка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подробности расчёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчёт %1.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить поиск: будут показаны лучшие из проверенных планов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запас:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Меньше
лучшего на</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт поиск лучших планов…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск остановлен ошибкой: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: лучшие из проверенных планов. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лучшие планы из всех, что перебирает «=». </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль и итог — как в таблице «Итоги»; отставание от лучшего — с 4 знаками.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>более 1,8·10¹⁹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт поиск лучших планов: проверено %1 из %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter — перейти к этой ячейке в главном окне</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В данных не замечено ничего необычного.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замечаний: %1. Это допустимые данные, которые, возможно, введены не так, как задумано; расчёт они не меняют.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Двойной щелчок по замечанию переходит к его ячейке.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Как считается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать таблицы, подробности и графики в один файл PDF (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть окно (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Расчёта ещё не было: нажмите «=» в главном окне, и здесь появятся его подробности.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последний расчёт был прерван: показан лучший из проверенных планов, а не лучший из всех.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подробности последнего расчёта.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итоги взяты из файла и не пересчитаны: здесь разобран план из таблицы итогов, а не найденный поиском; нажмите «=», чтобы найти лучший.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Таблицы изменены после этого расчёта: подробности относятся к прежним таблицам; нажмите «=», чтобы пересчитать.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>Доли покупателей %1, переходящих к другим газетам, в сумме больше 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цена продажи %1 не выше цены закупки: проданный экземпляр не приносит прибыли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цена сдачи %1 не ниже цены закупки: запас никогда не убыточен, и лучший план берёт наибольший уровень спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>У газеты %1 все частоты спроса равны 0: её никто не спрашивает</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательная цена закупки %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательная цена продажи %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательная цена сдачи %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательная доля покупателей %1, переходящих к %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательный уровень спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательная частота спроса на %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отрицательное число в таблицах</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Уровень спроса не больше предыдущего: уровни идут не по возрастанию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наибольший уровень спроса больше %1: с такими уровнями поиск перебирает каждый план и займёт годы. Считайте спрос в более крупных единицах (например, в сотнях экземпляров), чтобы уровни были не больше %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SalesRecordCsv</name>
    <message>
        <source>строка %1, столбец %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: кавычка, которой начинается поле, не закрыта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: после закрывающей кавычки поля идёт %2, а не разделитель; кавычка внутри поля пишется двумя кавычками</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>газета %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«День»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1: завезено»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1: продано»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ожидаются %1 (или «Газета 1: завезено» и так далее)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — дробное число, а экземпляры считаются целыми</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — слишком большое число (больше 2147483647)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не число экземпляров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запись пуста: в ней нет ни строки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка %1: в заголовке больше %2 столбцов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка %1 — не заголовок: в ней числа, а не названия столбцов; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: неизвестный столбец %2 (поля разделяются табуляцией, точкой с запятой или запятой); %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: неизвестный столбец %2; %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: столбец %2 уже есть (столбец %3 %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: есть столбец %2, но нет столбца «%3: %4»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>завезено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>продано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка %1: нет столбцов ни одной газеты; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка %1: в записи больше %2 дней</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: поле за последним столбцом заголовка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: поля нет (полей в строке %2, столбцов в заголовке %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: поле пусто, а в %2 — %3; если за день нет записи, оставьте пустыми оба</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст записи больше 64 МБ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл больше 64 МБ, а запись продаж за миллион дней занимает около 30 МБ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-16, хотя начинается её меткой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-8, хотя начинается её меткой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст файла не в кодировке UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст файла ни в кодировке UTF-8, ни в Windows-1251</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCaseDocument</name>
    <message>
        <source>Проблема запасов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Вернуть таблицы прошлого сеанса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Недавние файлы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыт файл «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранён файл «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблиц прошлого сеанса нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вернуть таблицы прошлого сеанса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Возвращены таблицы прошлого сеанса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет такой газеты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименовать газету «%1» в «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Газета «%1» теперь называется «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить изменения в файле «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Проблема запасов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить столбец</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавляет столбец справа в таблицу спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Убрать столбец</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Убирает крайний правый столбец таблицы спроса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Находит план заказа с наибольшей ожидаемой прибылью</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нажмите «=» или F9, и программа найдёт план заказа с наибольшей прибылью</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подро&amp;бности…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разбор плана, лучшие планы, графики и проверка данных</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить &amp;отчёт…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Как считается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка в данных</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замечания к данным последнего расчёта: «Расчёт» → «Подробности…»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«Расчёт» → «Подробности…»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замечаний к данным нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#warnings&quot;&gt;Замечаний к данным: %1&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замечания к данным последнего расчёта: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#warnings&quot;&gt;&lt;b&gt;Ошибок в данных: %1&lt;/b&gt;&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Похоже на ошибку в данных:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Все замечания (%1): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В&amp;ставить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О&amp;чистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В&amp;ыделить всё</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименовать &amp;газету…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дать газете своё имя (или двойной щелчок по её имени в таблице)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Расчёт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Рассчитать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Прервать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Добавить столбец</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Убрать столбец</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Проблема запасов&lt;/b&gt;, версия %1&lt;/p&gt;&lt;p&gt;Программа находит, сколько экземпляров каждой из трёх газет заказать на день, чтобы ожидаемая прибыль была наибольшей. Она перебирает все планы заказа от нуля до наибольшего спроса и учитывает покупателей, которые берут другую газету, когда их газета распродана.&lt;/p&gt;&lt;p&gt;Лицензия: %2&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 из файла, не пересчитаны</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 прежних таблиц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: идёт поиск, лучший из проверенных планов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт поиск: в итогах лучший из планов, проверенных до сих пор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Расчёт окончен: в итогах лучший план для этих таблиц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: поиск прерван, лучший из проверенных планов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: в итогах лучший из %1 проверенных планов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: поиск прерван, прибыльных планов не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: ни один из %1 проверенных планов не приносит прибыли; в итогах план без заказа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: ни один план не приносит прибыли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ни один план не приносит прибыли с этими таблицами: лучше ничего не заказывать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск остановлен переполнением: в итогах последний найденный план</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблицы изменены во время поиска: итоги относятся к прежним таблицам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблицы изменены после расчёта: итоги относятся к прежним таблицам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итоги взяты из файла и не пересчитаны: «=» найдёт лучший план для этих таблиц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблицы изменены: итоги из файла относятся к прежним таблицам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблицы взяты из файла: нажмите «=», чтобы найти лучший план</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; в данных ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: в данных ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прервать поиск (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверено планов: %1 из %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Долгий поиск: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось больше года</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось меньше секунды</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось около %1 с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось около %1 мин</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось около %1 ч</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>осталось около %1 сут.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя не дано: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRangeCommands</name>
    <message>
        <source>Вырезать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вырезано ячеек: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очищено ячеек: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставлено ячеек: %1, не поместилось: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, укорочено до %1 знаков: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, очищено от управляющих знаков: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTitleDialog</name>
    <message>
        <source>Переименовать газету</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Газета:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Новое имя:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableEdit</name>
    <message>
        <source>Отменено действие «%1»</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableLayout</name>
    <message>
        <source>«%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цены на газету</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос на газету</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закупка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сдача</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Спрос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итого</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запас</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прибыль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, строка %2, столбец %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Уровень спроса, столбец %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Частота спроса %1, столбец %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цены, %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableReader</name>
    <message>
        <source>ячейка пуста: введите целое число, например </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ячейка пуста: введите число, например </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>уберите пробел после числа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число слишком мало: наименьшее -2147483648</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число слишком велико: наибольшее 2147483647</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число слишком велико: наибольшее $FFFFFFFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>уровень спроса должен быть целым числом, например </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>частота должна быть целым числом, например </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не целое число: введите, например, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дробную часть отделяйте запятой: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дробную часть отделяйте точкой: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число слишком велико: введите не больше 1E308</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не число: введите, например, %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TitleNames</name>
    <message>
        <source>Известия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Правда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPID-инфо</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в имени недопустимый знак: имя пишется в одну строку, без табуляций и других управляющих знаков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя не может быть пустым</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя длиннее %1 знаков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>другая газета уже называется «%1»: имена газет должны различаться</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
