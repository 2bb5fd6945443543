<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CalculationHelpWindow</name>
    <message>
        <source>Как считается</source>
        <translation>How It Is Calculated</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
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
0 и меньше не показывается: если прибыли не даёт ни один план, ответ — ничего не заказывать, и таблица
«{results}» показывает запас 0 и прибыль 0 у каждой газеты. Долгий поиск можно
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

&lt;h2&gt;Итог одного дня&lt;/h2&gt;
&lt;p&gt;«Итого» — ожидаемая прибыль за день по частотам спроса. В отдельный день спрос на каждую газету — один из уровней
таблицы «{demand}», с её частотами, независимо от других газет, и план считается теми же шагами, но для этого одного
дня: переключившиеся покупатели находят газеты, только если они остались. В примере у плана {stock0}, {stock1},
{stock2} {dayTotals} разных итогов дня: от {dayWorst} (спроса нет ни на одну газету) до
{dayBest}. Средний день приносит {dayMean}, а «{total}» — {totalValue}: модель предлагает средний дефицит каждой газеты
среднему остатку других, и это усреднение добавляет {dayGap}. Убыточных дней {dayLoss}, примерно каждый
{dayEvery}-й; 5 % дней приносят не больше {dayLow}, половина — не больше {dayMedian}. Вкладка «День за днём» окна
подробностей показывает это для плана расчёта, а вкладка «Лучшие планы» — долю убыточных дней и итог 5 % худших дней
каждого из лучших планов.&lt;/p&gt;

&lt;h2&gt;Как пишутся числа&lt;/h2&gt;
&lt;p&gt;Запасы, прибыли и итоги пишутся так же, как в таблице «{results}»: до 15 значащих цифр, без лишних нулей, с
десятичным разделителем региональных настроек. С фиксированным числом знаков пишутся числа, которые так читаются
лучше: средние количества экземпляров — не больше 4 знаков после разделителя (без лишних нулей); выручка, затраты,
выручка от сдачи и разницы итогов — с 4 знаками (цены бывают в долях копейки); доля удовлетворённого спроса — в
процентах с одним знаком.&lt;/p&gt;

&lt;h2&gt;Спрос по истории продаж&lt;/h2&gt;
&lt;p&gt;«Расчёт» → «Спрос по истории продаж…» строит таблицу «{demand}» по записи прошлых дней: сколько экземпляров
каждой газеты завезено и сколько продано. В день, когда продано меньше завезённого, спрос равен проданному; в день,
когда продано всё, спрос был не меньше проданного, и оценка это учитывает, а не считает проданное спросом. Окно
показывает по каждой газете дни, дни без остатка, средние продажи и оценку среднего спроса; «Заполнить таблицу
спроса» ставит оценку в таблицу одним шагом, который можно отменить.&lt;/p&gt;

&lt;h2&gt;Ограничения&lt;/h2&gt;
&lt;p&gt;«Расчёт» → «Ограничения…» задаёт, в каких пределах «=» ищет план: бюджет на закупку (сумма запасов, умноженных
на цены закупки), место (сколько экземпляров всего), для каждой газеты наименьший и наибольший запас, наименьший
уровень обслуживания (какую долю своего спроса газета удовлетворяет, в процентах) и наибольшую долю сдачи (какая
часть запаса сдаётся обратно, в процентах). Пустое поле — без ограничения. «=» ищет тогда лучший план среди тех, что
укладываются во все ограничения; если таких нет, итоги говорят об этом и плана не показывают. Окно подробностей
показывает, сколько ограничения стоят в день против лучшего плана без них и какие из них держат план у своей
границы.&lt;/p&gt;

&lt;h2&gt;Окно «Подробности расчёта»&lt;/h2&gt;
&lt;p&gt;«Расчёт» → «Подробности…» (Ctrl+D) показывает разбор плана из таблицы «{results}», десять лучших планов, сравнение
с планом без переключения, графики прибыли и спроса и замечания к данным. Вкладка «Устойчивость плана» показывает
для каждой из девяти цен, в каких границах она может меняться (остальные — как в таблице цен), пока план остаётся
лучшим, и какой план приходит на смену за каждой границей. Любую таблицу можно скопировать
(Ctrl+C) и вставить в электронную таблицу; «Сохранить отчёт…» (Ctrl+P) записывает всё в один PDF с датой.
Esc закрывает это окно и окно «Подробности расчёта».&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;
&lt;h1&gt;How It Is Calculated&lt;/h1&gt;
&lt;p&gt;The program finds how many copies of each of three newspapers to order for a day for the greatest expected
profit. All it knows is the main window&apos;s three tables.&lt;/p&gt;

&lt;h2&gt;Tables and units&lt;/h2&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;“{prices}”&lt;/b&gt;: for each title the purchase price of one copy (“{purchase}”), the sale price
(“{sale}”) and the price at which an unsold copy is returned (“{handBack}”), in any money units,
the same for all prices. The columns “{share0}”, “{share1}”, “{share2}” are the &lt;b&gt;shares&lt;/b&gt; of the row title&apos;s
customers who, not finding it, take the column&apos;s title: fractions ({fraction} is four tenths), not percentages.
The cells on the diagonal are not read.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;“{demand}”&lt;/b&gt;: the row “{levels}” holds the demand levels, how many copies are asked for in a day (whole
numbers); a title&apos;s row holds the &lt;b&gt;frequencies&lt;/b&gt;: on how many days its demand was that, in whole numbers. The
frequencies become percentages: each is divided by its row&apos;s sum and multiplied by 100.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;“{results}”&lt;/b&gt;: the best plan found, the “{stock}” of each title in copies, and the “{profit}” of each title and
the “{total}” per day.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Numbers are written with the decimal separator of the regional settings (now “{separator}”).&lt;/p&gt;
&lt;p&gt;The titles are named as in the built-in example; a double click on a title&apos;s name in a table, or
“Edit” → “Rename Title…”, gives it a name of your own. Here the example is worked through with the built-in names.&lt;/p&gt;

&lt;h2&gt;How one plan is valued&lt;/h2&gt;
&lt;ol&gt;
&lt;li&gt;&lt;b&gt;Own demand.&lt;/b&gt; For each title and each demand level: if demand is at least the stock, the whole stock
is sold and what is missing is unmet demand; if it is less, as many copies are sold as were asked for, and the rest
is left over. Everything is weighted by that level&apos;s frequencies.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Switching demand.&lt;/b&gt; Of the customers who did not get the title, the unmet demand times the mean of the
title&apos;s two switching shares goes to the other titles. This demand is offered &lt;b&gt;whole to each&lt;/b&gt; of the two other
titles, not split between them by the shares; so only the sum of a title&apos;s two shares matters.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Extra sales.&lt;/b&gt; Each title sells from what it has left the switching demand of both other titles, but no more
than it has left. What is left after that is returned.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Profit.&lt;/b&gt; A title&apos;s profit = −stock × purchase price + (sold to its own + sold to switchers) × sale price
+ returned × return price. “Total” is the sum of the three titles&apos; profits.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;Every calculation runs in 80-bit extended precision and is rounded to a double where a number is stored;
so the result is the same to the last bit in every calculation.&lt;/p&gt;

&lt;h2&gt;What the search tries&lt;/h2&gt;
&lt;p&gt;The “=” button tries every plan in which each title&apos;s stock is from 0 to the largest demand level, one
copy at a time: with the largest level m that is (m + 1)³ plans. The plan with the greatest “Total” is shown; of plans
with equal totals, the first in order (the smaller stock of “{name0}”, then of “{name1}”, then of “{name2}”). A plan
with a total of 0 or less is not shown: if no plan makes a profit, the answer is to order nothing, and the
“{results}” table shows a stock of 0 and a profit of 0 for every title. A long search
can be stopped; the best of the plans examined is then shown.&lt;/p&gt;

&lt;h2&gt;The example the window opens with&lt;/h2&gt;
&lt;p&gt;Demand levels {levelList}; frequencies of “{name0}” {frequencies0}, of “{name1}” {frequencies1},
of “{name2}” {frequencies2} (each row sums to 100). The search tries {side}³ = {plans} plans. The best is
&lt;b&gt;{stock0}, {stock1} and {stock2}&lt;/b&gt; copies; this is how it is valued (quantities are daily means):&lt;/p&gt;
&lt;table border=&quot;1&quot; cellspacing=&quot;0&quot; cellpadding=&quot;3&quot;&gt;
&lt;tr&gt;&lt;th&gt;&lt;/th&gt;&lt;th&gt;{name0}&lt;/th&gt;&lt;th&gt;{name1}&lt;/th&gt;&lt;th&gt;{name2}&lt;/th&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;{stock}&lt;/th&gt;&lt;td&gt;{stock0}&lt;/td&gt;&lt;td&gt;{stock1}&lt;/td&gt;&lt;td&gt;{stock2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Own demand&lt;/th&gt;&lt;td&gt;{demand0}&lt;/td&gt;&lt;td&gt;{demand1}&lt;/td&gt;&lt;td&gt;{demand2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Sold to own customers&lt;/th&gt;&lt;td&gt;{sold0}&lt;/td&gt;&lt;td&gt;{sold1}&lt;/td&gt;&lt;td&gt;{sold2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Unmet own demand&lt;/th&gt;&lt;td&gt;{unmet0}&lt;/td&gt;&lt;td&gt;{unmet1}&lt;/td&gt;&lt;td&gt;{unmet2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Switching to other titles&lt;/th&gt;&lt;td&gt;{away0} = {rate0} × {unmet0}&lt;/td&gt;&lt;td&gt;{away1} = {rate1} × {unmet1}&lt;/td&gt;&lt;td&gt;{away2} = {rate2} × {unmet2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Sold to switching customers&lt;/th&gt;&lt;td&gt;{extra0} = {away1} + {away2}&lt;/td&gt;&lt;td&gt;{extra1} (nothing left)&lt;/td&gt;&lt;td&gt;{extra2} = {away0} + {away1}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;Returned&lt;/th&gt;&lt;td&gt;{back0}&lt;/td&gt;&lt;td&gt;{back1}&lt;/td&gt;&lt;td&gt;{back2}&lt;/td&gt;&lt;/tr&gt;
&lt;tr&gt;&lt;th&gt;{profit}&lt;/th&gt;&lt;td&gt;{profit0}&lt;/td&gt;&lt;td&gt;{profit1}&lt;/td&gt;&lt;td&gt;{profit2}&lt;/td&gt;&lt;/tr&gt;
&lt;/table&gt;
&lt;p&gt;Profit of “{name0}”: −{stock0} × {purchase0} + ({sold0} + {extra0}) × {sale0} + {back0} × {return0} = {profit0}; profit of “{name2}”:
−{stock2} × {purchase2} + ({sold2} + {extra2}) × {sale2} + {back2} × {return2} = {profit2}. &lt;b&gt;{total} {totalValue}.&lt;/b&gt; If nobody switched, the best would be
the plan {alone0}, {alone1}, {alone2} with a total of {aloneTotal}: switching customers are worth {worth} per day here.&lt;/p&gt;

&lt;h2&gt;One day&apos;s total&lt;/h2&gt;
&lt;p&gt;“Total” is the expected profit per day over the demand frequencies. On a single day each title&apos;s demand is one of the
levels of the “{demand}” table, with its frequencies, independently of the other titles, and the plan is valued by the
same steps for that one day: the switching customers find copies only where some are left. In the example the plan
{stock0}, {stock1}, {stock2} has {dayTotals} different day totals, from {dayWorst} (no demand for any title) to
{dayBest}. The mean day earns {dayMean}, and “{total}” is {totalValue}: the model offers each title&apos;s mean unmet demand to
the others&apos; mean leftovers, and that averaging adds {dayGap}. Days at a loss: {dayLoss}, about one day in {dayEvery};
5 % of days earn at most {dayLow}, half of them at most {dayMedian}. The “Day by day” tab of the details window shows
this for the calculated plan, and the “Best plans” tab the share of days at a loss and the total of the worst 5 % of
days of each of the best plans.&lt;/p&gt;

&lt;h2&gt;How numbers are written&lt;/h2&gt;
&lt;p&gt;Stocks, profits and totals are written as in the “{results}” table: up to 15 significant digits, without trailing
zeros, with the decimal separator of the regional settings. Numbers that read better so are written with a fixed number
of decimals: mean quantities of copies with at most 4 decimals (without trailing zeros); revenue, costs, revenue from returns
and differences of totals with 4 decimals (prices may have more than two decimals); the share of demand met in
percent with one decimal.&lt;/p&gt;

&lt;h2&gt;Demand from the sales record&lt;/h2&gt;
&lt;p&gt;“Calculation” → “Demand from the Sales Record…” builds the “{demand}” table from a record of past days: how many copies
of each title were delivered and how many sold. On a day when fewer were sold than delivered, demand was what was sold;
on a day when everything was sold, demand was at least what was sold, and the estimate takes that into account rather
than taking sales for demand. The window shows for each title the days, the sold-out days, the mean sales and the
estimated mean demand; “Fill the demand table” puts the estimate into the table in one step that can be undone.&lt;/p&gt;

&lt;h2&gt;Limits&lt;/h2&gt;
&lt;p&gt;“Calculation” → “Limits…” sets the limits within which “=” searches for the plan: the budget for the purchase (the stocks
times the purchase prices), the space (how many copies in total), for each title the minimum and maximum stock, the
minimum service level (the share of its own demand the title meets, in percent) and the maximum return share (the part
of the stock returned, in percent). An empty field means no limit. “=” then searches for the best plan among those that meet
every limit; where none does, the results say so and show no plan. The details window shows what the limits cost per
day against the best plan without them, and which of them hold the plan at their edge.&lt;/p&gt;

&lt;h2&gt;The “Calculation Details” window&lt;/h2&gt;
&lt;p&gt;“Calculation” → “Details…” (Ctrl+D) shows the breakdown of the plan in the “{results}” table, the ten best plans, the
comparison with the plan without switching, the profit and demand charts and the remarks on the data. The “Plan
stability” tab shows for each of the nine prices the range within which it can move (the other prices as in the price table)
while the plan stays the best, and the plan that takes over beyond each bound. Any table can be
copied (Ctrl+C) and pasted into a spreadsheet; “Save Report…” (Ctrl+P) writes it all into one PDF with the date.
Esc closes this window and the “Calculation Details” window.&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CaseDocument</name>
    <message>
        <source>Файлы задач запасов (*.%1)</source>
        <translation>Stock problem files (*.%1)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Задача газетного киоска о запасах: заказ трёх газет с наибольшей ожидаемой прибылью.</source>
        <translation>The newspaper seller&apos;s stock problem: how many copies of three titles to order for the greatest expected profit.</translation>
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
        <source>Файл задачи (.%1), который откроется в окне.</source>
        <translation>A case file (.%1) to open in the window.</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Использование: %1 [параметры] [%2]</source>
        <translation>Usage: %1 [options] [%2]</translation>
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
        <source>Подробнее: «%1 --help».</source>
        <translation>Try &apos;%1 --help&apos; for more information.</translation>
    </message>
    <message>
        <source>Неизвестный параметр «%1».</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Открывается не больше одного файла, а названо %1.</source>
        <translation>Only one file can be opened, but %1 were given.</translation>
    </message>
</context>
<context>
    <name>DemandWindow</name>
    <message>
        <source>Спрос по истории продаж</source>
        <translation>Demand from the Sales Record</translation>
    </message>
    <message>
        <source>Запись продаж: первая строка — заголовки столбцов в любом порядке: «День» (его можно не давать), «%1: завезено», «%1: продано», «%2: завезено», «%2: продано», «%3: завезено», «%3: продано» (или «Газета 1: завезено» и так далее); ниже — строка на каждый день. Запись можно ввести, вставить из электронной таблицы (Ctrl+V) или открыть из файла CSV. В день, когда завезённое распродано, спрос был не меньше проданного: оценка это учитывает.</source>
        <translation>Sales record: the first row holds the column headers, in any order: “Day” (optional), “%1: delivered”, “%1: sold”, “%2: delivered”, “%2: sold”, “%3: delivered”, “%3: sold” (or “Title 1: delivered” and so on), and below it one row for each day. You can type the record, paste it from a spreadsheet (Ctrl+V) or open it from a CSV file. On a day when everything delivered was sold, demand was at least the copies sold; the estimate takes that into account.</translation>
    </message>
    <message>
        <source>Открыть файл CSV…</source>
        <translation>Open CSV file…</translation>
    </message>
    <message>
        <source>Заполнить таблицу спроса</source>
        <translation>Fill the demand table</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>%1: завезено</source>
        <translation>%1: delivered</translation>
    </message>
    <message>
        <source>%1: продано</source>
        <translation>%1: sold</translation>
    </message>
    <message>
        <source>Вставить запись</source>
        <translation>Paste record</translation>
    </message>
    <message>
        <source>Вставлена запись: строк %1</source>
        <translation>Record pasted: %1 rows</translation>
    </message>
    <message>
        <source>(не поместилось ячеек: %1)</source>
        <translation>(%1 cells did not fit)</translation>
    </message>
    <message>
        <source>В записи нет ни одного дня: введите под заголовками завезённое и проданное по дням.</source>
        <translation>The record has no days: under the headers, type the copies delivered and sold on each day.</translation>
    </message>
    <message>
        <source>Уровней спроса в таблице будет %1.</source>
        <translation>The table will have %1 demand levels.</translation>
    </message>
    <message>
        <source>В записи %1 уровней спроса, а таблица вмещает %2: %3 из них слиты с соседними так, что у каждой газеты остались её средний спрос, наименьший и наибольший уровни; вероятность перенесена не дальше чем на %4 экз.</source>
        <translation>The record has %1 demand levels and the table holds %2: %3 of them were merged with their neighbours so that each title keeps its mean demand and its smallest and largest levels; no probability moved by more than %4 copies.</translation>
    </message>
    <message>
        <source>У «%1» перенесено %2 % вероятности.</source>
        <translation>For “%1”, %2 % of the probability moved.</translation>
    </message>
    <message>
        <source>В записи нет столбцов этой газеты: её частоты в таблице спроса станут нулями.</source>
        <translation>The record has no columns for this title: its frequencies in the demand table will be zeros.</translation>
    </message>
    <message>
        <source>В записи нет дней этой газеты: её частоты в таблице спроса станут нулями.</source>
        <translation>The record has no days for this title: its frequencies in the demand table will be zeros.</translation>
    </message>
    <message>
        <source>Дней: %1, из них распродано: %2
Средние продажи: %3 экз.
Оценка среднего спроса: %4 экз.
Хвост оценки: %5 %</source>
        <translation>Days: %1, sold out: %2
Mean sales: %3 copies
Estimated mean demand: %4 copies
Tail of the estimate: %5 %</translation>
    </message>
    <message>
        <source>Внимание: в %1 % дней газета кончалась при %2 экз., и спрос в эти дни был не меньше %2, а насколько больше, запись сказать не может.</source>
        <translation>Note: on %1 % of the days the title sold out at %2 copies; demand on those days was at least %2, but the record cannot tell by how much more.</translation>
    </message>
    <message>
        <source>Продажи как спрос</source>
        <translation>Sales taken as demand</translation>
    </message>
    <message>
        <source>Оценка спроса</source>
        <translation>Estimated demand</translation>
    </message>
    <message>
        <source>Доля дней, %</source>
        <translation>Share of days, %</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»: %2.</source>
        <translation>Could not read the file “%1”: %2.</translation>
    </message>
    <message>
        <source>он больше %1 МБ, а записи продаж меньше</source>
        <translation>it is larger than %1 MB, but sales records are smaller</translation>
    </message>
    <message>
        <source>Открыть «%1»</source>
        <translation>Open “%1”</translation>
    </message>
    <message>
        <source>Прочитан файл «%1»: дней %2.</source>
        <translation>Read the file “%1”: %2 days.</translation>
    </message>
    <message>
        <source>Открыть запись продаж</source>
        <translation>Open sales record</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv *.txt)</source>
        <translation>CSV tables (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Заполнить таблицу спроса по истории продаж</source>
        <translation>Fill the demand table from the sales record</translation>
    </message>
    <message>
        <source>Таблица спроса заполнена по истории продаж: уровней спроса %1, частоты каждой газеты в сумме %2.</source>
        <translation>The demand table was filled from the sales record: %1 demand levels, each title&apos;s frequencies summing to %2.</translation>
    </message>
    <message>
        <source>Запись с задачей не сохранена: в ней больше %1 МБ текста.</source>
        <translation>The record was not saved with the case: it holds more than %1 MB of text.</translation>
    </message>
    <message>
        <source>Закрыть окно? Изменённая запись продаж не попадёт ни в таблицу спроса, ни в задачу.</source>
        <translation>Close the window? The changed sales record will go neither into the demand table nor into the case.</translation>
    </message>
    <message>
        <source>Закрыть без заполнения</source>
        <translation>Close without filling</translation>
    </message>
    <message>
        <source>Продолжить ввод</source>
        <translation>Go on typing</translation>
    </message>
    <message>
        <source>Вставить дни</source>
        <translation>Paste days</translation>
    </message>
    <message>
        <source>Под запись добавлено дней: %1 (заголовок вставленного совпал с её заголовком)</source>
        <translation>Days added below the record: %1 (the pasted header is the record’s own)</translation>
    </message>
    <message>
        <source>Запись не прочитать: %1. Исправьте эту ячейку (строка %2, столбец %3), и таблицу спроса можно будет заполнить.</source>
        <translation>The record cannot be read: %1. Mend this cell (line %2, column %3), and the demand table can be filled.</translation>
    </message>
    <message>
        <source>Запись не прочитать: %1. Исправьте запись, и таблицу спроса можно будет заполнить.</source>
        <translation>The record cannot be read: %1. Mend the record, and the demand table can be filled.</translation>
    </message>
    <message>
        <source>Спрос, экз. в день</source>
        <translation>Demand, copies per day</translation>
    </message>
    <message>
        <source>%1: спрос %2 экз. в %3 % дней</source>
        <translation>%1: demand %2 copies on %3 % of days</translation>
    </message>
    <message>
        <source>Таблица спроса не заполнена.</source>
        <translation>The demand table was not filled.</translation>
    </message>
    <message>
        <source>План на неделю</source>
        <translation>Week&apos;s plans</translation>
    </message>
    <message>
        <source>Таблица спроса для дней:</source>
        <translation>Demand table for the days:</translation>
    </message>
    <message>
        <source>Дни недели не различить: %1.</source>
        <translation>The days of the week cannot be told apart: %1.</translation>
    </message>
    <message>
        <source>Дни недели не различить: %1. Все дни считаются одинаковыми.</source>
        <translation>The days of the week cannot be told apart: %1. Every day counts alike.</translation>
    </message>
    <message>
        <source>В записи %1: порядок строк на оценку не влияет, возраст дня считается по его дате.</source>
        <translation>In the record, %1: the order of the rows does not change the estimate, a day&apos;s age counts from its date.</translation>
    </message>
    <message>
        <source>Таблица — для дней вида «%1».</source>
        <translation>The table is that of the days of the kind “%1”.</translation>
    </message>
    <message>
        <source>Различается ли спрос по дням недели, сказать нельзя: дни газеты только одного вида.</source>
        <translation>Whether demand differs by the day of the week cannot be told: the title&apos;s days are all of one kind.</translation>
    </message>
    <message>
        <source>По дням недели: спрос по дням недели различается (p %1).</source>
        <translation>By weekday: demand differs by the day of the week (p %1).</translation>
    </message>
    <message>
        <source>По дням недели: заметной разницы нет (p %1).</source>
        <translation>By weekday: no noticeable difference (p %1).</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Дней каждого вида: %1.</source>
        <translation>Days of each kind: %1.</translation>
    </message>
    <message>
        <source>Меньше %1 дней — слишком мало, чтобы оценить спрос: %2; для них взята оценка по всем дням.</source>
        <translation>Fewer than %1 days are too few to estimate demand from: %2; these take the estimate of all days.</translation>
    </message>
    <message>
        <source>Показана оценка по всем дням: дней вида «%1» слишком мало.</source>
        <translation>Shown: the estimate of all days, as there are too few days of the kind “%1”.</translation>
    </message>
    <message>
        <source>Показаны дни вида «%1».</source>
        <translation>Shown: the days of the kind “%1”.</translation>
    </message>
    <message>
        <source>Планов на неделю нет: в записи нет дней.</source>
        <translation>No week&apos;s plans: the record has no days.</translation>
    </message>
    <message>
        <source>Планов на неделю нет: в главном окне не прочитать ячейку %1 — %2.</source>
        <translation>No week&apos;s plans: a cell of the main window cannot be read, %1 — %2.</translation>
    </message>
</context>
<context>
    <name>DetailsCharts</name>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>Could not write the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>DetailsParts</name>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Точно: %1</source>
        <translation>Exactly: %1</translation>
    </message>
</context>
<context>
    <name>DetailsReport</name>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>Could not write the file “%1”: %2</translation>
    </message>
    <message>
        <source>Итог, если менять запас одной газеты (другие — как в плане)</source>
        <translation>Total when one title&apos;s stock changes (the others as in the plan)</translation>
    </message>
    <message>
        <source>Запас газеты, экз.</source>
        <translation>Stock of the title, copies</translation>
    </message>
    <message>
        <source>Итого, прибыль за день</source>
        <translation>Total profit per day</translation>
    </message>
    <message>
        <source>Распределение спроса</source>
        <translation>Demand distribution</translation>
    </message>
    <message>
        <source>Спрос, экз. в день</source>
        <translation>Demand, copies per day</translation>
    </message>
    <message>
        <source>Доля дней, %</source>
        <translation>Share of days, %</translation>
    </message>
</context>
<context>
    <name>DetailsWindow</name>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Сохранить график…</source>
        <translation>Save Chart…</translation>
    </message>
    <message>
        <source>Записать этот график в файл PNG или SVG</source>
        <translation>Write this chart to a PNG or SVG file</translation>
    </message>
    <message>
        <source>График прибыли</source>
        <translation>Profit chart</translation>
    </message>
    <message>
        <source>Распределение спроса</source>
        <translation>Demand distribution</translation>
    </message>
    <message>
        <source>Итог, если менять запас одной газеты (другие — как в плане)</source>
        <translation>Total when one title&apos;s stock changes (the others as in the plan)</translation>
    </message>
    <message>
        <source>Запас газеты, экз.</source>
        <translation>Stock of the title, copies</translation>
    </message>
    <message>
        <source>Итого, прибыль за день</source>
        <translation>Total profit per day</translation>
    </message>
    <message>
        <source>Спрос, экз. в день</source>
        <translation>Demand, copies per day</translation>
    </message>
    <message>
        <source>Доля дней, %</source>
        <translation>Share of days, %</translation>
    </message>
    <message>
        <source>%1: запас %2 экз., итого %3</source>
        <translation>%1: stock %2 copies, total %3</translation>
    </message>
    <message>
        <source>%1: спрос %2 экз. в %3 % дней</source>
        <translation>%1: demand %2 copies on %3 % of days</translation>
    </message>
    <message>
        <source>Нет расчёта.</source>
        <translation>No calculation.</translation>
    </message>
    <message>
        <source>Идёт расчёт кривых…</source>
        <translation>Calculating the curves…</translation>
    </message>
    <message>
        <source>Отмечен запас плана, вокруг которого построены кривые.</source>
        <translation>The mark shows the plan&apos;s stock, around which the curves are drawn.</translation>
    </message>
    <message>
        <source>Наведите указатель на график, чтобы увидеть значения ближайшей точки.</source>
        <translation>Hover over a chart to see the values of the nearest point.</translation>
    </message>
    <message>
        <source>Не удалось записать рисунок в файл «%1».</source>
        <translation>Could not write the picture to the file “%1”.</translation>
    </message>
    <message>
        <source>Без переключения</source>
        <translation>Without switching</translation>
    </message>
    <message>
        <source>С
переключением</source>
        <translation>With
switching</translation>
    </message>
    <message>
        <source>Без
переключения</source>
        <translation>Without
switching</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Запас: %1</source>
        <translation>Stock: %1</translation>
    </message>
    <message>
        <source>Прибыль: %1</source>
        <translation>Profit: %1</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Сравнение не получено: поиск остановлен ошибкой.</source>
        <translation>No comparison: the search was stopped by an error.</translation>
    </message>
    <message>
        <source>Идёт поиск лучшего плана без переключения…</source>
        <translation>Searching for the best plan without switching…</translation>
    </message>
    <message>
        <source>Лучший план, если бы никто из не получивших газету не брал другую (все доли переключения 0), и его итог. </source>
        <translation>The best plan if nobody who missed a title took another one (every switching share 0), and its total. </translation>
    </message>
    <message>
        <source>Без переключения ни один план не приносит прибыли; его итог считается равным 0. </source>
        <translation>Without switching no plan makes a profit; its total counts as 0. </translation>
    </message>
    <message>
        <source>Переключение покупателей стоит при этих таблицах %1 в день: на столько итог с ним больше.</source>
        <translation>With these tables, switching customers are worth %1 per day: the total with them is that much larger.</translation>
    </message>
    <message>
        <source> Расчёт был прерван, поэтому планы — лучшие из проверенных.</source>
        <translation> The calculation was stopped, so the plans are the best of those examined.</translation>
    </message>
    <message>
        <source>Заказать, экз.</source>
        <translation>Order, copies</translation>
    </message>
    <message>
        <source>Сколько экземпляров газеты заказать на день по этому плану.</source>
        <translation>How many copies of the title to order for a day under this plan.</translation>
    </message>
    <message>
        <source>Спрос своих покупателей, экз.</source>
        <translation>Own customers&apos; demand, copies</translation>
    </message>
    <message>
        <source>Сколько экземпляров в среднем спрашивают покупатели, пришедшие именно за этой газетой (по частотам спроса).</source>
        <translation>How many copies the customers who came for this title itself ask for, on average over the demand frequencies.</translation>
    </message>
    <message>
        <source>Продано своим покупателям, экз.</source>
        <translation>Sold to its own customers, copies</translation>
    </message>
    <message>
        <source>Сколько экземпляров в среднем покупают покупатели, пришедшие за этой газетой.</source>
        <translation>How many copies the customers who came for this title buy on average.</translation>
    </message>
    <message>
        <source>Не хватило своим покупателям, экз.</source>
        <translation>Own customers&apos; unmet demand, copies</translation>
    </message>
    <message>
        <source>Сколько покупателей этой газеты в среднем уходят ни с чем, потому что газета распродана.</source>
        <translation>How many customers of this title leave empty-handed on average because it is sold out.</translation>
    </message>
    <message>
        <source>Уходят к другим газетам, экз.</source>
        <translation>Switching to other titles, copies</translation>
    </message>
    <message>
        <source>Спрос переключения: сколько из не получивших газету берут вместо неё другую (их число умножено на среднее двух долей переключения). Этот спрос предлагается целиком каждой из двух других газет, а не делится между ними.</source>
        <translation>Switching demand: how many of those who missed the title take another one instead (their number times the mean of the two switching shares). This demand is offered whole to each of the two other titles, not split between them.</translation>
    </message>
    <message>
        <source>Продано перешедшим покупателям, экз.</source>
        <translation>Sold to switching customers, copies</translation>
    </message>
    <message>
        <source>Сколько оставшихся экземпляров в среднем покупают покупатели, не нашедшие другую газету: спрос переключения обеих других газет, но не больше остатка.</source>
        <translation>How many of the copies left are bought on average by customers who missed another title: the switching demand of both other titles, but no more than is left.</translation>
    </message>
    <message>
        <source>Сдано обратно, экз.</source>
        <translation>Returned, copies</translation>
    </message>
    <message>
        <source>Сколько непроданных экземпляров в среднем остаётся и сдаётся по цене сдачи.</source>
        <translation>How many unsold copies are left on average and returned at the return price.</translation>
    </message>
    <message>
        <source>Спрос удовлетворён</source>
        <translation>Demand met</translation>
    </message>
    <message>
        <source>Доля спроса своих покупателей, которую покрывает запас: продано своим / спрос.</source>
        <translation>The share of own customers&apos; demand that the stock covers: sold to own customers / own customers&apos; demand.</translation>
    </message>
    <message>
        <source>Выручка от продаж</source>
        <translation>Sales revenue</translation>
    </message>
    <message>
        <source>Проданные экземпляры (своим и перешедшим покупателям) по цене продажи.</source>
        <translation>The copies sold (to its own and to switching customers) at the sale price.</translation>
    </message>
    <message>
        <source>Затраты на закупку</source>
        <translation>Purchase cost</translation>
    </message>
    <message>
        <source>Все заказанные экземпляры по цене закупки: они оплачиваются, даже если не проданы.</source>
        <translation>Every copy ordered at the purchase price: they are paid for even when unsold.</translation>
    </message>
    <message>
        <source>Выручка от сдачи</source>
        <translation>Revenue from returns</translation>
    </message>
    <message>
        <source>Сданные экземпляры по цене сдачи.</source>
        <translation>The copies returned, at the return price.</translation>
    </message>
    <message>
        <source>Прибыль</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>План</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Разбор плана</source>
        <translation>Plan breakdown</translation>
    </message>
    <message>
        <source>Ни один план не приносит прибыли с этими таблицами, поэтому таблица «Итоги» не изменилась. Лучшие из планов с прибылью 0 и меньше — на вкладке «Лучшие планы».</source>
        <translation>No plan makes a profit with these tables, so the “Results” table has not changed. The best of the plans with a profit of 0 or less are on the “Best plans” tab.</translation>
    </message>
    <message>
        <source>План нельзя разобрать: %1.</source>
        <translation>The plan cannot be broken down: %1.</translation>
    </message>
    <message>
        <source>Проблема запасов: подробности расчёта</source>
        <translation>The Stock Problem: Calculation Details</translation>
    </message>
    <message>
        <source>Отчёт составлен %1.</source>
        <translation>Report made on %1.</translation>
    </message>
    <message>
        <source>Лучшие планы</source>
        <translation>Best plans</translation>
    </message>
    <message>
        <source>Проверка данных</source>
        <translation>Data checks</translation>
    </message>
    <message>
        <source>Что замечено</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Ячейка</source>
        <translation>Cell</translation>
    </message>
    <message>
        <source>Подробности расчёта</source>
        <translation>Calculation Details</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save Report</translation>
    </message>
    <message>
        <source>Отчёт %1.pdf</source>
        <translation>Report %1.pdf</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Прибыль.png</source>
        <translation>Profit.png</translation>
    </message>
    <message>
        <source>Спрос.png</source>
        <translation>Demand.png</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save Chart</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановить поиск: будут показаны лучшие из проверенных планов</source>
        <translation>Stop the search: the best of the plans examined will be shown</translation>
    </message>
    <message>
        <source>Запас:
%1</source>
        <translation>Stock:
%1</translation>
    </message>
    <message>
        <source>Прибыль:
%1</source>
        <translation>Profit:
%1</translation>
    </message>
    <message>
        <source>Меньше
лучшего на</source>
        <translation>Less than
the best by</translation>
    </message>
    <message>
        <source>Идёт поиск лучших планов…</source>
        <translation>Searching for the best plans…</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Поиск остановлен ошибкой: %1.</source>
        <translation>The search was stopped by an error: %1.</translation>
    </message>
    <message>
        <source>Поиск прерван: лучшие из проверенных планов. </source>
        <translation>The search was stopped: these are the best of the plans examined. </translation>
    </message>
    <message>
        <source>Лучшие планы из всех, что перебирает «=». </source>
        <translation>The best of all the plans that “=” tries. </translation>
    </message>
    <message>
        <source>более 1,8·10¹⁹</source>
        <translation>more than 1.8·10¹⁹</translation>
    </message>
    <message>
        <source>Идёт поиск лучших планов: проверено %1 из %2.</source>
        <translation>Searching for the best plans: %1 of %2 examined.</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter — перейти к этой ячейке в главном окне</source>
        <translation>Double-click or press Enter to go to this cell in the main window</translation>
    </message>
    <message>
        <source>В данных не замечено ничего необычного.</source>
        <translation>Nothing unusual was noticed in the data.</translation>
    </message>
    <message>
        <source>Двойной щелчок по замечанию переходит к его ячейке.</source>
        <translation>Double-click a remark to go to its cell.</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save Report…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Как считается</source>
        <translation>How It Is Calculated</translation>
    </message>
    <message>
        <source>Записать таблицы, подробности и графики в один файл PDF (%1)</source>
        <translation>Write the tables, the details and the charts to one PDF file (%1)</translation>
    </message>
    <message>
        <source>Закрыть окно (%1)</source>
        <translation>Close the window (%1)</translation>
    </message>
    <message>
        <source>Расчёта ещё не было: нажмите «=» в главном окне, и здесь появятся его подробности.</source>
        <translation>Nothing has been calculated yet: press “=” in the main window, and the calculation&apos;s details will appear here.</translation>
    </message>
    <message>
        <source>Последний расчёт был прерван: показан лучший из проверенных планов, а не лучший из всех.</source>
        <translation>The last calculation was stopped: the best of the plans examined is shown, not the best of all.</translation>
    </message>
    <message>
        <source>Подробности последнего расчёта.</source>
        <translation>The details of the last calculation.</translation>
    </message>
    <message>
        <source>Итоги взяты из файла и не пересчитаны: здесь разобран план из таблицы итогов, а не найденный поиском; нажмите «=», чтобы найти лучший.</source>
        <translation>The results come from a file and were not recalculated: this is the plan in the results table, not one found by a search; press “=” to find the best.</translation>
    </message>
    <message>
        <source> Таблицы изменены после этого расчёта: подробности относятся к прежним таблицам; нажмите «=», чтобы пересчитать.</source>
        <translation> The tables have changed since this calculation: the details are for the previous tables; press “=” to recalculate.</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>В пределах
ограничений</source>
        <translation>Within
the limits</translation>
    </message>
    <message>
        <source>Без
ограничений</source>
        <translation>Without
limits</translation>
    </message>
    <message>
        <source>Ограничения не заданы: план искался среди всех планов («Расчёт» → «Ограничения…»).</source>
        <translation>No limits are set: the plan was chosen from all plans (“Calculation” → “Limits…”).</translation>
    </message>
    <message>
        <source>Ограничения: %1.</source>
        <translation>Limits: %1.</translation>
    </message>
    <message>
        <source>Идёт поиск лучшего плана без ограничений…</source>
        <translation>Searching for the best plan without the limits…</translation>
    </message>
    <message>
        <source>Ограничения стоят %1 в день: на столько итог лучшего плана без них больше.</source>
        <translation>The limits cost %1 per day: the best plan without them earns that much more.</translation>
    </message>
    <message>
        <source>Ни одно ограничение не держит план на своей границе.</source>
        <translation>The plan is not at the edge of any limit.</translation>
    </message>
    <message>
        <source>План упирается в ограничения: %1.</source>
        <translation>The plan is at the edge of these limits: %1.</translation>
    </message>
    <message>
        <source>Ни один план в пределах ограничений не приносит прибыли.</source>
        <translation>No plan within the limits makes a profit.</translation>
    </message>
    <message>
        <source>Расчёт был прерван, поэтому планы — лучшие из проверенных.</source>
        <translation>The calculation was stopped, so the plans are the best of those examined.</translation>
    </message>
    <message>
        <source>Устойчивость плана</source>
        <translation>Plan stability</translation>
    </message>
    <message>
        <source>График для цены:</source>
        <translation>Chart for the price:</translation>
    </message>
    <message>
        <source>Цена, от которой показан итог плана и планов, сменяющих его за границами</source>
        <translation>The price against which the chart shows the total of the plan and of the plans that take over beyond its bounds</translation>
    </message>
    <message>
        <source>График устойчивости плана</source>
        <translation>Plan stability chart</translation>
    </message>
    <message>
        <source>Цена
сейчас</source>
        <translation>Current
price</translation>
    </message>
    <message>
        <source>Нижняя
граница</source>
        <translation>Lower
bound</translation>
    </message>
    <message>
        <source>Верхняя
граница</source>
        <translation>Upper
bound</translation>
    </message>
    <message>
        <source>План
ниже</source>
        <translation>Plan
below</translation>
    </message>
    <message>
        <source>Лучше на
копейку ниже</source>
        <translation>Its gain
0.01 below</translation>
    </message>
    <message>
        <source>План
выше</source>
        <translation>Plan
above</translation>
    </message>
    <message>
        <source>Лучше на
копейку выше</source>
        <translation>Its gain
0.01 above</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Идёт расчёт устойчивости плана…</source>
        <translation>Calculating the plan&apos;s stability…</translation>
    </message>
    <message>
        <source>Расчёт устойчивости плана прерван.</source>
        <translation>The calculation of the plan&apos;s stability was stopped.</translation>
    </message>
    <message>
        <source>Границы цен считаются только для лучшего плана, а этот план не лучший при этих ценах (итоги из файла или прерванный поиск); нажмите «=», чтобы найти лучший.</source>
        <translation>Price ranges are calculated only for a best plan, and this plan is not the best at these prices (results from a file, or a stopped search); press “=” to find the best.</translation>
    </message>
    <message>
        <source>План остаётся лучшим при любой цене ниже, вплоть до %1</source>
        <translation>The plan stays the best at any lower price, down to %1</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>План остаётся лучшим при любой цене выше</source>
        <translation>The plan stays the best at any higher price</translation>
    </message>
    <message>
        <source>Каждая цена может меняться в своих границах (остальные — как в таблице цен), и план %1 остаётся лучшим. За границей его сменяет другой план; «лучше на» — на сколько больше его итог на копейку дальше границы.</source>
        <translation>Each price can move within its range (the other prices as in the price table) and the plan %1 stays the best. Beyond a bound another plan takes over; “its gain” is how much more that plan earns 0.01 beyond the bound.</translation>
    </message>
    <message>
        <source>Расчёт прерван: показаны только цены, для которых он закончен.</source>
        <translation>The calculation was stopped: only the prices for which it finished are shown.</translation>
    </message>
    <message>
        <source>Итог плана и сменяющих его планов, если менять цену «%1»</source>
        <translation>The total of the plan and of the plans that take over as the price “%1” changes</translation>
    </message>
    <message>
        <source>Цена «%1»</source>
        <translation>Price “%1”</translation>
    </message>
    <message>
        <source>Итого за день</source>
        <translation>Total per day</translation>
    </message>
    <message>
        <source>План %1</source>
        <translation>Plan %1</translation>
    </message>
    <message>
        <source>Ниже: %1</source>
        <translation>Below: %1</translation>
    </message>
    <message>
        <source>Выше: %1</source>
        <translation>Above: %1</translation>
    </message>
    <message>
        <source>Границы</source>
        <translation>Bounds</translation>
    </message>
    <message>
        <source>Устойчивость.png</source>
        <translation>Stability.png</translation>
    </message>
    <message>
        <source>Границы цен считаются только для лучшего плана без ограничений, а этот план — лучший в ограничениях; снимите их («Расчёт» → «Ограничения…») и нажмите «=».</source>
        <translation>Price ranges are calculated only for the best plan without limits, and this plan is the best within the limits; remove them (“Calculation” → “Limits…”) and press “=”.</translation>
    </message>
    <message>
        <source>Ошибка в данных: так, скорее всего, не задумано</source>
        <translation>Error in the data: most likely not what was meant</translation>
    </message>
    <message>
        <source>Замечаний: %1. Это допустимые данные, которые, возможно, введены не так, как задумано; расчёт берёт их как есть.</source>
        <translation>Remarks: %1. These are valid data that may not have been entered as meant; the calculation uses them as they are.</translation>
    </message>
    <message>
        <source>Замечаний: %1, из них ошибок в данных: %2 (со значком): такие данные, скорее всего, введены не так, как задумано. Остальные — допустимые данные. Расчёт берёт все данные как есть.</source>
        <translation>Remarks: %1; errors in the data among them: %2 (marked with the icon): these were most likely not entered as meant. The others are valid data. The calculation uses all the data as they are.</translation>
    </message>
    <message>
        <source>Без переключения ни один план не укладывается в ограничения; его итог считается равным 0. </source>
        <translation>Without switching no plan meets the limits; its total counts as 0. </translation>
    </message>
    <message>
        <source>Без переключения ни один план в пределах ограничений не приносит прибыли; показан лучший из них. </source>
        <translation>Without switching no plan within the limits makes a profit; the best of them is shown. </translation>
    </message>
    <message>
        <source>День за днём</source>
        <translation>Day by day</translation>
    </message>
    <message>
        <source>убыточных дней не будет</source>
        <translation>no day will lose money</translation>
    </message>
    <message>
        <source>убыточным будет больше половины дней: %1</source>
        <translation>more than half of the days will lose money: %1</translation>
    </message>
    <message>
        <source>убыточным будет примерно каждый %1-й день: %2</source>
        <translation>about one day in %1 will lose money: %2</translation>
    </message>
    <message>
        <source>За день</source>
        <translation>Per day</translation>
    </message>
    <message>
        <source>Идёт расчёт итогов по дням…</source>
        <translation>Calculating the day totals…</translation>
    </message>
    <message>
        <source>Итоги по дням не посчитаны: %1.</source>
        <translation>The day totals could not be calculated: %1.</translation>
    </message>
    <message>
        <source>Расчёт итогов по дням прерван.</source>
        <translation>The calculation of the day totals was stopped.</translation>
    </message>
    <message>
        <source>Нет плана.</source>
        <translation>No plan.</translation>
    </message>
    <message>
        <source>Убыточных дней</source>
        <translation>Days at a loss</translation>
    </message>
    <message>
        <source>Худший день</source>
        <translation>Worst day</translation>
    </message>
    <message>
        <source>%1 % дней приносят не больше</source>
        <translation>%1 % of days earn at most</translation>
    </message>
    <message>
        <source>Лучший день</source>
        <translation>Best day</translation>
    </message>
    <message>
        <source>Весь запас продан: %1</source>
        <translation>Sold out: %1</translation>
    </message>
    <message>
        <source>Средний день</source>
        <translation>Mean day</translation>
    </message>
    <message>
        <source>Итог модели (как в «Итогах»)</source>
        <translation>The model&apos;s total (as in “Results”)</translation>
    </message>
    <message>
        <source>Итог модели минус средний день</source>
        <translation>The model&apos;s total minus the mean day</translation>
    </message>
    <message>
        <source>Спрос на каждую газету в любой день — один из уровней таблицы спроса, с её частотами, независимо от других газет; итог дня считается, как в «Итогах», но для одного дня. По плану %1 %2. Средний день приносит %3, модель — %4.</source>
        <translation>Each day, each title&apos;s demand is one of the levels of the demand table, with its frequencies, independently of the other titles; a day&apos;s total is calculated as in “Results”, for that one day. With the plan %1, %2. The mean day earns %3, the model %4.</translation>
    </message>
    <message>
        <source>Разница в том, что в настоящий день переключившиеся покупатели находят газеты, только если они остались, а модель предлагает средний дефицит каждой газеты среднему остатку других; это усреднение и добавляет %1.</source>
        <translation>They differ because on a real day the switching customers find copies only where some are left, while the model offers each title&apos;s mean unmet demand to the others&apos; mean leftovers; that averaging adds %1.</translation>
    </message>
    <message>
        <source>Наведите указатель на столбец, чтобы увидеть его долю дней.</source>
        <translation>Hover over a bar to see its share of days.</translation>
    </message>
    <message>
        <source>Итог одного дня</source>
        <translation>One day&apos;s total</translation>
    </message>
    <message>
        <source>Убыточные дни</source>
        <translation>Days at a loss</translation>
    </message>
    <message>
        <source>Прибыльные дни</source>
        <translation>Days with a profit</translation>
    </message>
    <message>
        <source>итог от %1 до %2: %3 % дней</source>
        <translation>total from %1 to %2: %3 % of days</translation>
    </message>
    <message>
        <source>По дням.png</source>
        <translation>Days.png</translation>
    </message>
    <message>
        <source>Убыточных
дней</source>
        <translation>Days at
a loss</translation>
    </message>
    <message>
        <source>5 % дней
не больше</source>
        <translation>5 % of days
at most</translation>
    </message>
    <message>
        <source>График итога одного дня</source>
        <translation>Chart of one day&apos;s total</translation>
    </message>
    <message>
        <source>Лучшие планы по дням</source>
        <translation>Best plans day by day</translation>
    </message>
    <message>
        <source>%1: запас %2 экз., итого %3 — этот план нарушает ограничения</source>
        <translation>%1: stock %2 copies, total %3 — this plan breaks the limits</translation>
    </message>
    <message>
        <source>Красной полосой отмечены запасы, при которых план нарушает ограничения («Расчёт» → «Ограничения…»).</source>
        <translation>A red band marks the stocks at which the plan breaks the limits (“Calculation” → “Limits…”).</translation>
    </message>
    <message>
        <source>Все планы на кривых укладываются в ограничения.</source>
        <translation>Every plan on the curves is within the limits.</translation>
    </message>
    <message>
        <source>План из таблицы «Итоги»: %1, %2 и %3 экз. Количества — средние за день по частотам спроса, не больше четырёх знаков после запятой; деньги — в тех же единицах, что цены, до копейки. Спрос, уходящий от распроданной газеты, предлагается целиком каждой из двух других газет.</source>
        <translation>The plan of the table “Results”: %1, %2 and %3 copies. Quantities are daily means weighted by the demand frequencies, to at most four decimals; money is in the units of the prices, to two decimals. Demand that leaves a sold-out title is offered whole to each of the two other titles.</translation>
    </message>
    <message>
        <source>Подсказки строк объясняют каждую строку; подсказки денег дают их точное значение, и копируется тоже оно.</source>
        <translation>The rows’ tooltips explain each row; a sum of money’s tooltip gives its exact value, and a copy gives that value too.</translation>
    </message>
    <message>
        <source>Граница: цена %1 (точно %2), итого %3</source>
        <translation>End of the range: price %1 (exactly %2), total %3</translation>
    </message>
    <message>
        <source>Цена %1: итого %2 у плана %3</source>
        <translation>Price %1: total %2 for the plan %3</translation>
    </message>
    <message>
        <source>Подсказки денег дают их точное значение, как в таблице «Итоги», и копируется тоже оно.</source>
        <translation>A sum of money’s tooltip gives its exact value, as the table “Results” shows it, and a copy gives that value too.</translation>
    </message>
    <message>
        <source>Выручка от продаж − затраты на закупку + выручка от сдачи; те же числа, что в таблице «Итоги», здесь до копейки.</source>
        <translation>Sales revenue − purchase cost + return revenue; the same figures as in the table “Results”, here rounded to two decimals.</translation>
    </message>
    <message>
        <source>Прибыль, итог и отставание от лучшего — до копейки. Ниже — те же планы по отдельным дням: доля убыточных дней и итог, которого не превышают 5 % худших дней (вкладка «День за днём»).</source>
        <translation>Profit, total and the gap to the best are rounded to two decimals. Below, the same plans day by day: the share of days at a loss and the total that the worst 5 % of days do not exceed (the tab “Day by day”).</translation>
    </message>
    <message>
        <source>План на неделю</source>
        <translation>Week&apos;s plans</translation>
    </message>
    <message>
        <source>План на неделю показывается, когда таблица спроса расчёта заполнена по записи продаж, разделённой по дням недели («Расчёт» → «Спрос по истории продаж…»).</source>
        <translation>The week&apos;s plans are shown when the calculation&apos;s demand table was filled from a sales record split by the day of the week (“Calculation” → “Demand from Sales Record…”).</translation>
    </message>
    <message>
        <source>Планы на неделю не найдены: %1</source>
        <translation>The week&apos;s plans were not found: %1</translation>
    </message>
    <message>
        <source>Таблица спроса расчёта — таблица дней вида «%1» записи продаж. Ищутся планы для каждого вида дней…</source>
        <translation>The calculation&apos;s demand table is the table of the days of the kind “%1” of the sales record. Searching for a plan for each kind of day…</translation>
    </message>
    <message>
        <source>Таблица спроса расчёта — таблица дней вида «%1» записи продаж. План каждого вида дней — тот, что нашла бы кнопка «=» по таблице спроса этих дней, с ценами, долями и ограничениями расчёта.</source>
        <translation>The calculation&apos;s demand table is the table of the days of the kind “%1” of the sales record. Each kind of day&apos;s plan is the one “=” would find from the demand table of those days, at the calculation&apos;s prices, shares and limits.</translation>
    </message>
    <message>
        <source>Спрос по записи продаж</source>
        <translation>Demand from the sales record</translation>
    </message>
    <message>
        <source>Таблица спроса расчёта заполнена по записи продаж, по всем её дням.</source>
        <translation>The calculation's demand table was filled from the sales record, from all of its days.</translation>
    </message>
    <message>
        <source>Таблица спроса расчёта заполнена по записи продаж, по дням вида «%1».</source>
        <translation>The calculation's demand table was filled from the sales record, from its days of the kind “%1”.</translation>
    </message>
    <message>
        <source>Дней в записи</source>
        <translation>Days in the record</translation>
    </message>
    <message>
        <source>Из них весь запас продан</source>
        <translation>Of them sold out</translation>
    </message>
    <message>
        <source>Хвост оценки</source>
        <translation>The estimate's tail</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>Доли покупателей %1, переходящих к другим газетам, в сумме больше 1</source>
        <translation>The shares of %1&apos;s customers who switch to other titles add up to more than 1</translation>
    </message>
    <message>
        <source>Цена продажи %1 не выше цены закупки: проданный экземпляр не приносит прибыли</source>
        <translation>The sale price of %1 is not above its purchase price: a copy sold makes no profit</translation>
    </message>
    <message>
        <source>Цена сдачи %1 не ниже цены закупки: запас никогда не убыточен, и лучший план берёт наибольший уровень спроса</source>
        <translation>The return price of %1 is not below its purchase price: stock never loses money, and the best plan takes the largest demand level</translation>
    </message>
    <message>
        <source>У газеты %1 все частоты спроса равны 0: её никто не спрашивает</source>
        <translation>All demand frequencies of %1 are 0: nobody asks for it</translation>
    </message>
    <message>
        <source>Отрицательная цена закупки %1</source>
        <translation>Negative purchase price of %1</translation>
    </message>
    <message>
        <source>Отрицательная цена продажи %1</source>
        <translation>Negative sale price of %1</translation>
    </message>
    <message>
        <source>Отрицательная цена сдачи %1</source>
        <translation>Negative return price of %1</translation>
    </message>
    <message>
        <source>Отрицательная доля покупателей %1, переходящих к %2</source>
        <translation>Negative share of %1&apos;s customers who switch to %2</translation>
    </message>
    <message>
        <source>Отрицательный уровень спроса</source>
        <translation>Negative demand level</translation>
    </message>
    <message>
        <source>Отрицательная частота спроса на %1</source>
        <translation>Negative demand frequency of %1</translation>
    </message>
    <message>
        <source>Отрицательное число в таблицах</source>
        <translation>A negative number in the tables</translation>
    </message>
    <message>
        <source>Уровень спроса не больше предыдущего: уровни идут не по возрастанию</source>
        <translation>A demand level not above the one before: the levels are not ascending</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Спрос на %1 оценён по записи продаж, в которой газета часто кончалась: насколько спрос был больше наибольших продаж, запись сказать не может</source>
        <translation>The demand for %1 was estimated from a sales record in which the title often sold out: by how much demand exceeded the largest sales, the record cannot tell</translation>
    </message>
</context>
<context>
    <name>TCaseDocument</name>
    <message>
        <source>Проблема запасов</source>
        <translation>The Stock Problem</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Вернуть таблицы прошлого сеанса</source>
        <translation>&amp;Restore the Last Session&apos;s Tables</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Недавние файлы</source>
        <translation>Recent &amp;Files</translation>
    </message>
    <message>
        <source>Открыть «%1»</source>
        <translation>Open “%1”</translation>
    </message>
    <message>
        <source>Открыт файл «%1»</source>
        <translation>Opened the file “%1”</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Сохранён файл «%1»</source>
        <translation>Saved the file “%1”</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Таблиц прошлого сеанса нет</source>
        <translation>There are no tables from the last session</translation>
    </message>
    <message>
        <source>Вернуть таблицы прошлого сеанса</source>
        <translation>Restore the last session&apos;s tables</translation>
    </message>
    <message>
        <source>Возвращены таблицы прошлого сеанса</source>
        <translation>Restored the last session&apos;s tables</translation>
    </message>
    <message>
        <source>нет такой газеты</source>
        <translation>there is no such title</translation>
    </message>
    <message>
        <source>Переименовать газету «%1» в «%2»</source>
        <translation>Rename the title “%1” to “%2”</translation>
    </message>
    <message>
        <source>Газета «%1» теперь называется «%2»</source>
        <translation>The title “%1” is now called “%2”</translation>
    </message>
    <message>
        <source>Сохранить изменения в файле «%1»?</source>
        <translation>Save the changes to the file “%1”?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Ограничения заданы</source>
        <translation>Limits set</translation>
    </message>
    <message>
        <source>Ограничения сняты</source>
        <translation>Limits removed</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Проблема запасов</source>
        <translation>The Stock Problem</translation>
    </message>
    <message>
        <source>Добавить столбец</source>
        <translation>Add column</translation>
    </message>
    <message>
        <source>Добавляет столбец справа в таблицу спроса</source>
        <translation>Adds a column on the right of the demand table</translation>
    </message>
    <message>
        <source>Убрать столбец</source>
        <translation>Remove column</translation>
    </message>
    <message>
        <source>Убирает крайний правый столбец таблицы спроса</source>
        <translation>Removes the rightmost column of the demand table</translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Находит план заказа с наибольшей ожидаемой прибылью</source>
        <translation>Finds the order plan with the greatest expected profit</translation>
    </message>
    <message>
        <source>Нажмите «=» или F9, и программа найдёт план заказа с наибольшей прибылью</source>
        <translation>Press “=” or F9 to find the order plan with the greatest profit</translation>
    </message>
    <message>
        <source>Подро&amp;бности…</source>
        <translation>&amp;Details…</translation>
    </message>
    <message>
        <source>Разбор плана, лучшие планы, графики и проверка данных</source>
        <translation>The plan&apos;s breakdown, the best plans, charts and the data checks</translation>
    </message>
    <message>
        <source>Сохранить &amp;отчёт…</source>
        <translation>Save &amp;Report…</translation>
    </message>
    <message>
        <source>&amp;Как считается</source>
        <translation>&amp;How It Is Calculated</translation>
    </message>
    <message>
        <source>Ошибка в данных</source>
        <translation>Error in the data</translation>
    </message>
    <message>
        <source>«Расчёт» → «Подробности…»</source>
        <translation>“Calculation” → “Details…”</translation>
    </message>
    <message>
        <source>Замечаний к данным нет</source>
        <translation>Nothing to remark on in the data</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#warnings&quot;&gt;Замечаний к данным: %1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#warnings&quot;&gt;Remarks on the data: %1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#warnings&quot;&gt;&lt;b&gt;Ошибок в данных: %1&lt;/b&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#warnings&quot;&gt;&lt;b&gt;Errors in the data: %1&lt;/b&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>В&amp;ставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>О&amp;чистить</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>В&amp;ыделить всё</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Переименовать &amp;газету…</source>
        <translation>Rename &amp;Title…</translation>
    </message>
    <message>
        <source>Дать газете своё имя (или двойной щелчок по её имени в таблице)</source>
        <translation>Give a title a name of your own (or double-click its name in a table)</translation>
    </message>
    <message>
        <source>&amp;Расчёт</source>
        <translation>&amp;Calculation</translation>
    </message>
    <message>
        <source>&amp;Рассчитать</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Прервать</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Добавить столбец</source>
        <translation>&amp;Add Column</translation>
    </message>
    <message>
        <source>&amp;Убрать столбец</source>
        <translation>&amp;Remove Column</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Проблема запасов&lt;/b&gt;, версия %1&lt;/p&gt;&lt;p&gt;Программа находит, сколько экземпляров каждой из трёх газет заказать на день, чтобы ожидаемая прибыль была наибольшей. Она перебирает все планы заказа от нуля до наибольшего спроса и учитывает покупателей, которые берут другую газету, когда их газета распродана.&lt;/p&gt;&lt;p&gt;Лицензия: %2&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;The Stock Problem&lt;/b&gt;, version %1&lt;/p&gt;&lt;p&gt;The program finds how many copies of each of three newspapers to order for a day for the greatest expected profit. It tries every order plan from nothing to the largest demand and counts the customers who take another title when theirs is sold out.&lt;/p&gt;&lt;p&gt;Licence: %2&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>%1 из файла, не пересчитаны</source>
        <translation>%1 from a file, not recalculated</translation>
    </message>
    <message>
        <source>%1 прежних таблиц</source>
        <translation>%1 for the previous tables</translation>
    </message>
    <message>
        <source>%1: идёт поиск, лучший из проверенных планов</source>
        <translation>%1: searching, the best plan so far</translation>
    </message>
    <message>
        <source>Идёт поиск: в итогах лучший из планов, проверенных до сих пор</source>
        <translation>Searching: the results show the best of the plans examined so far</translation>
    </message>
    <message>
        <source>Расчёт окончен: в итогах лучший план для этих таблиц</source>
        <translation>Calculation done: the results show the best plan for these tables</translation>
    </message>
    <message>
        <source>%1: поиск прерван, лучший из проверенных планов</source>
        <translation>%1: search stopped, the best of the plans examined</translation>
    </message>
    <message>
        <source>Поиск прерван: в итогах лучший из %1 проверенных планов</source>
        <translation>Search stopped: the results show the best of the %1 plans examined</translation>
    </message>
    <message>
        <source>%1: поиск прерван, прибыльных планов не найдено</source>
        <translation>%1: search stopped, no profitable plan found</translation>
    </message>
    <message>
        <source>Поиск прерван: ни один из %1 проверенных планов не приносит прибыли; в итогах план без заказа</source>
        <translation>Search stopped: none of the %1 plans examined makes a profit; the results show the plan that orders nothing</translation>
    </message>
    <message>
        <source>%1: ни один план не приносит прибыли</source>
        <translation>%1: no plan makes a profit</translation>
    </message>
    <message>
        <source>Ни один план не приносит прибыли с этими таблицами: лучше ничего не заказывать</source>
        <translation>No plan makes a profit with these tables: it is best to order nothing</translation>
    </message>
    <message>
        <source>Поиск остановлен переполнением: в итогах последний найденный план</source>
        <translation>The search was stopped by an overflow: the results show the last plan found</translation>
    </message>
    <message>
        <source>Таблицы изменены во время поиска: итоги относятся к прежним таблицам</source>
        <translation>The tables changed during the search: the results are for the previous tables</translation>
    </message>
    <message>
        <source>Таблицы изменены после расчёта: итоги относятся к прежним таблицам</source>
        <translation>The tables have changed since the calculation: the results are for the previous tables</translation>
    </message>
    <message>
        <source>Итоги взяты из файла и не пересчитаны: «=» найдёт лучший план для этих таблиц</source>
        <translation>The results come from a file and were not recalculated: “=” finds the best plan for these tables</translation>
    </message>
    <message>
        <source>Таблицы изменены: итоги из файла относятся к прежним таблицам</source>
        <translation>The tables have changed: the results from the file are for the previous tables</translation>
    </message>
    <message>
        <source>Таблицы взяты из файла: нажмите «=», чтобы найти лучший план</source>
        <translation>The tables come from a file: press “=” to find the best plan</translation>
    </message>
    <message>
        <source>%1; в данных ошибка</source>
        <translation>%1; error in the data</translation>
    </message>
    <message>
        <source>%1: в данных ошибка</source>
        <translation>%1: error in the data</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Прервать поиск (Esc)</source>
        <translation>Stop the search (Esc)</translation>
    </message>
    <message>
        <source>Проверено планов: %1 из %2</source>
        <translation>Plans examined: %1 of %2</translation>
    </message>
    <message>
        <source>осталось больше года</source>
        <translation>more than a year left</translation>
    </message>
    <message>
        <source>осталось меньше секунды</source>
        <translation>less than a second left</translation>
    </message>
    <message>
        <source>осталось около %1 с</source>
        <translation>about %1 s left</translation>
    </message>
    <message>
        <source>осталось около %1 мин</source>
        <translation>about %1 min left</translation>
    </message>
    <message>
        <source>осталось около %1 ч</source>
        <translation>about %1 h left</translation>
    </message>
    <message>
        <source>осталось около %1 сут.</source>
        <translation>about %1 days left</translation>
    </message>
    <message>
        <source>Имя не дано: %1</source>
        <translation>Not renamed: %1</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Долгий поиск: %1</source>
        <translation>Long search: %1</translation>
    </message>
    <message>
        <source>Поиск: %1</source>
        <translation>Search: %1</translation>
    </message>
    <message>
        <source>Замечания к данным последнего расчёта: %1</source>
        <translation>Remarks on the data of the last calculation: %1</translation>
    </message>
    <message>
        <source>Похоже на ошибку в данных:
%1
Все замечания (%2): %3</source>
        <translation>This looks like an error in the data:
%1
All remarks (%2): %3</translation>
    </message>
    <message>
        <source>&amp;Спрос по истории продаж…</source>
        <translation>&amp;Demand from the Sales Record…</translation>
    </message>
    <message>
        <source>Заполнить таблицу спроса по записи завезённого и проданного за прошлые дни</source>
        <translation>Fill the demand table from a record of the copies delivered and sold on past days</translation>
    </message>
    <message>
        <source>&amp;Ограничения…</source>
        <translation>&amp;Limits…</translation>
    </message>
    <message>
        <source>Бюджет, место, запасы, уровень обслуживания и доля сдачи, в которых «=» ищет план</source>
        <translation>The budget, space, stocks, service levels and return shares within which “=” searches for the plan</translation>
    </message>
    <message>
        <source>%1 с ограничениями</source>
        <translation>%1 with limits</translation>
    </message>
    <message>
        <source>Ограничения плана:
%1</source>
        <translation>Plan limits:
%1</translation>
    </message>
    <message>
        <source>Расчёт окончен: в итогах лучший план в пределах ограничений</source>
        <translation>Calculation done: the results show the best plan within the limits</translation>
    </message>
    <message>
        <source>%1: не ответ — ни один план не укладывается в ограничения</source>
        <translation>%1: no answer — no plan meets the limits</translation>
    </message>
    <message>
        <source>Ни один план не укладывается в ограничения: ослабьте их («Расчёт» → «Ограничения…»)</source>
        <translation>No plan meets the limits: relax them (“Calculation” → “Limits…”)</translation>
    </message>
    <message>
        <source>%1: все планы в пределах ограничений убыточны</source>
        <translation>%1: every plan within the limits loses money</translation>
    </message>
    <message>
        <source>В пределах ограничений каждый план убыточен: в итогах наименее убыточный из них</source>
        <translation>Every plan within the limits loses money: the results show the one that loses least</translation>
    </message>
</context>
<context>
    <name>TLimits</name>
    <message>
        <source>бюджет %1</source>
        <translation>budget %1</translation>
    </message>
    <message>
        <source>место %1 экз.</source>
        <translation>space %1 copies</translation>
    </message>
    <message>
        <source>%1: запас от %2 до %3 экз.</source>
        <translation>%1: stock from %2 to %3 copies</translation>
    </message>
    <message>
        <source>%1: запас не меньше %2 экз.</source>
        <translation>%1: stock at least %2 copies</translation>
    </message>
    <message>
        <source>%1: запас не больше %2 экз.</source>
        <translation>%1: stock at most %2 copies</translation>
    </message>
    <message>
        <source>%1: уровень обслуживания не меньше %2 %</source>
        <translation>%1: service level at least %2 %</translation>
    </message>
    <message>
        <source>%1: сдача не больше %2 % запаса</source>
        <translation>%1: returned at most %2 % of the stock</translation>
    </message>
    <message>
        <source>бюджет</source>
        <translation>budget</translation>
    </message>
    <message>
        <source>место</source>
        <translation>space</translation>
    </message>
    <message>
        <source>%1: наименьший запас</source>
        <translation>%1: minimum stock</translation>
    </message>
    <message>
        <source>%1: наибольший запас</source>
        <translation>%1: maximum stock</translation>
    </message>
    <message>
        <source>%1: уровень обслуживания</source>
        <translation>%1: service level</translation>
    </message>
    <message>
        <source>%1: доля сдачи</source>
        <translation>%1: return share</translation>
    </message>
</context>
<context>
    <name>TLimitsDialog</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>«%1» — не целое число копий</source>
        <translation>“%1” is not a whole number of copies</translation>
    </message>
    <message>
        <source>число копий меньше 0</source>
        <translation>the number of copies is below 0</translation>
    </message>
    <message>
        <source>%1 % — вне пределов от 0 до 100 %</source>
        <translation>%1 % is outside 0 to 100 %</translation>
    </message>
    <message>
        <source>бюджет меньше 0</source>
        <translation>the budget is below 0</translation>
    </message>
    <message>
        <source>наименьший запас больше наибольшего</source>
        <translation>the minimum stock is above the maximum</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Пустое поле — без ограничения.</source>
        <translation>An empty field means no limit.</translation>
    </message>
    <message>
        <source>&amp;Бюджет на закупку:</source>
        <translation>&amp;Budget for purchases:</translation>
    </message>
    <message>
        <source>&amp;Место, экз. всего:</source>
        <translation>&amp;Space, copies in total:</translation>
    </message>
    <message>
        <source>Запас от, экз.</source>
        <translation>Minimum stock, copies</translation>
    </message>
    <message>
        <source>до, экз.</source>
        <translation>Maximum stock, copies</translation>
    </message>
    <message>
        <source>Обслуживание не меньше, %</source>
        <translation>Minimum service level, %</translation>
    </message>
    <message>
        <source>Сдача не больше, % запаса</source>
        <translation>Maximum returned, % of stock</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>число копий больше %1</source>
        <translation>more than %1 copies</translation>
    </message>
</context>
<context>
    <name>TRangeCommands</name>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Вырезано ячеек: %1</source>
        <translation>Cells cut: %1</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Очищено ячеек: %1</source>
        <translation>Cells cleared: %1</translation>
    </message>
    <message>
        <source>Вставлено ячеек: %1, не поместилось: %2</source>
        <translation>Cells pasted: %1, did not fit: %2</translation>
    </message>
    <message>
        <source>, укорочено до %1 знаков: %2</source>
        <translation>, cut to %1 characters: %2</translation>
    </message>
    <message>
        <source>, очищено от управляющих знаков: %1</source>
        <translation>, cleaned of control characters: %1</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>TTitleDialog</name>
    <message>
        <source>Переименовать газету</source>
        <translation>Rename Title</translation>
    </message>
    <message>
        <source>&amp;Газета:</source>
        <translation>&amp;Title:</translation>
    </message>
    <message>
        <source>&amp;Новое имя:</source>
        <translation>&amp;New name:</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TableEdit</name>
    <message>
        <source>Отменено действие «%1»</source>
        <translation>Undone: “%1”</translation>
    </message>
</context>
<context>
    <name>WeekChoice</name>
    <message>
        <source>Дни недели:</source>
        <translation>Days of the week:</translation>
    </message>
    <message>
        <source>все одинаковы</source>
        <translation>all alike</translation>
    </message>
    <message>
        <source>будни, суббота и воскресенье</source>
        <translation>weekdays, Saturday and Sunday</translation>
    </message>
    <message>
        <source>каждый день недели</source>
        <translation>each day of the week</translation>
    </message>
    <message>
        <source>Недавним дням больший вес: полупериод</source>
        <translation>More weight to recent days: half-life</translation>
    </message>
    <message>
        <source>Через столько дней день весит вдвое меньше самого нового; пусто — все дни равны</source>
        <translation>After this many days a day weighs half as much as the newest; empty: every day alike</translation>
    </message>
    <message>
        <source>дней</source>
        <translation>days</translation>
    </message>
</context>
<context>
    <name>WeekPanel</name>
    <message>
        <source>Дни</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Запас «%1»</source>
        <translation>Stock of “%1”</translation>
    </message>
    <message>
        <source>Прибыль в день</source>
        <translation>Profit a day</translation>
    </message>
    <message>
        <source>Дней в неделе</source>
        <translation>Days in a week</translation>
    </message>
    <message>
        <source>Ожидаемая прибыль за неделю: %1</source>
        <translation>Expected profit for the week: %1</translation>
    </message>
    <message>
        <source>Прибыли за неделю нет: ни один план не укладывается в ограничения (строк таблицы: %1)</source>
        <translation>No profit for the week: no plan keeps within the limits (rows of the table: %1)</translation>
    </message>
    <message>
        <source>Прибыли за неделю нет: поиск планов остановлен</source>
        <translation>No profit for the week: the search for plans was stopped</translation>
    </message>
</context>
<context>
    <name>WeekPlansPanel</name>
    <message>
        <source>Ищутся лучшие планы для каждого вида дней, как их нашла бы кнопка «=» по таблице спроса этих дней…</source>
        <translation>Searching for the best plan of each kind of day, as “=” would find it from the demand table of those days…</translation>
    </message>
    <message>
        <source>Планы на неделю не найдены: %1</source>
        <translation>The week&apos;s plans were not found: %1</translation>
    </message>
    <message>
        <source>План каждого вида дней — тот, что нашла бы кнопка «=», если заполнить таблицу спроса таблицей этих дней, с ценами, долями и ограничениями главного окна.</source>
        <translation>Each kind of day&apos;s plan is the one “=” would find with the demand table filled with those days&apos; table, at the main window&apos;s prices, shares and limits.</translation>
    </message>
</context>
</TS>
