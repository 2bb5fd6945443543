#include "ui/help/CalculationHelp.h"

#include "core/Float.h"
#include "core/NumberText.h"
#include "document/TableReader.h"
#include "model/CalculationAnswer.h"
#include "model/DayOutcomes.h"
#include "model/PlanReport.h"
#include "ui/details/ReportText.h"
#include "ui/settings/UserSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The answer "=" gives: the best plan.
TRankedPlan bestPlan(const TStockProblem &problem) { return *AnswerCalculation(problem).Best; }

// A row of the demand table's texts as a list: "0, 10, 20".
QString textsOfRow(const TCaseTables &tables, int row) {
  QStringList texts;
  for (int k = 0; k < tables.DemandColumns - 1; ++k)
    texts << TextAt(tables, {TTable::Demand, TableLayout::LevelCell(k).Col, row})->toHtmlEscaped();
  return texts.join(QStringLiteral(", "));
}

// A count with its digits in groups of three: "132 651".
QString grouped(uint64_t count) {
  const QString digits = QString::number(count);
  QString text;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      text += QLatin1Char(' ');
    text += digits[i];
  }
  return text;
}

// The page as one text for the translation, its figures and names in
// braces ({name0}, {totalValue}), filled in by helpFields.
QString helpTemplate() {
  return QCoreApplication::translate("CalculationHelpWindow", R"(<html><body>
<h1>Как считается</h1>
<p>Программа ищет, сколько экземпляров каждой из трёх газет заказать на день, чтобы ожидаемая прибыль была
наибольшей. Всё, что она знает, — три таблицы главного окна.</p>

<h2>Таблицы и единицы</h2>
<ul>
<li><b>«{prices}»</b>: для каждой газеты цена закупки одного экземпляра («{purchase}»), цена продажи
(«{sale}») и цена, по которой непроданный экземпляр сдаётся обратно («{handBack}»), — в любых денежных единицах,
одних для всех цен. Столбцы «{share0}», «{share1}», «{share2}» — <b>доли</b> покупателей газеты
строки, которые, не найдя её, берут газету столбца: это дроби ({fraction} — четыре десятых), а не проценты.
Клетки на диагонали не читаются.</li>
<li><b>«{demand}»</b>: в строке «{levels}» — уровни спроса, сколько экземпляров спрашивают за день (целые
числа); в строке газеты — <b>частоты</b>: сколько дней спрос на неё был таким, целыми числами. Частоты
приводятся к процентам: каждая делится на сумму своей строки и умножается на 100.</li>
<li><b>«{results}»</b>: лучший найденный план — «{stock}» каждой газеты в экземплярах — и «{profit}» каждой газеты и
«{total}» за день.</li>
</ul>
<p>Числа пишутся с десятичным разделителем региональных настроек (сейчас — «{separator}»).</p>
<p>Газеты названы, как во встроенном примере; своё имя газете даёт двойной щелчок по её имени в таблице или
«Правка» → «Переименовать газету…». Здесь пример разобран со встроенными именами.</p>

<h2>Как оценивается один план</h2>
<ol>
<li><b>Свой спрос.</b> Для каждой газеты и каждого уровня спроса: если спрос не меньше запаса, продаётся весь
запас, а недостающее — неудовлетворённый спрос; если меньше, продаётся столько, сколько спросили, а остаток
остаётся. Всё взвешивается частотами этого уровня.</li>
<li><b>Спрос переключения.</b> Из покупателей, не получивших газету, к другим газетам уходит неудовлетворённый
спрос, умноженный на среднее двух долей переключения этой газеты. Этот спрос предлагается <b>целиком каждой</b>
из двух других газет, а не делится между ними по долям; поэтому важна только сумма двух долей газеты.</li>
<li><b>Дополнительные продажи.</b> Каждая газета продаёт из своего остатка спрос переключения обеих других газет,
но не больше остатка. Что осталось и после этого, сдаётся обратно.</li>
<li><b>Прибыль.</b> Прибыль газеты = −запас × цена закупки + (продано своим + продано перешедшим) × цена продажи
+ сдано × цена сдачи. «Итого» — сумма прибылей трёх газет.</li>
</ol>
<p>Все вычисления идут в 80-битной расширенной точности и округляются до double там, где число сохраняется;
поэтому результат одинаков до последнего бита при каждом расчёте.</p>

<h2>Что перебирает поиск</h2>
<p>Кнопка «=» пробует все планы, в которых запас каждой газеты — от 0 до наибольшего уровня спроса, по одному
экземпляру: при наибольшем уровне m это (m + 1)³ планов. Показывается план с наибольшим «Итого»; из планов с
равным итогом — первый по порядку (меньший запас «Известий», затем «Правды», затем «SPID-инфо»). План с итогом
0 и меньше не показывается: если прибыли не даёт ни один план, ответ — ничего не заказывать, и таблица
«{results}» показывает запас 0 и прибыль 0 у каждой газеты. Долгий поиск можно
прервать; тогда показан лучший из проверенных планов.</p>

<h2>Пример, с которым открывается окно</h2>
<p>Уровни спроса {levelList}; частоты «Известий» {frequencies0}, «Правды» {frequencies1},
«SPID-инфо» {frequencies2} (суммы строк — по 100). Поиск перебирает {side}³ = {plans} план. Лучший —
<b>{stock0}, {stock1} и {stock2}</b> экземпляров; вот как он считается (количества — средние за день):</p>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th></th><th>{name0}</th><th>{name1}</th><th>{name2}</th></tr>
<tr><th>{stock}</th><td>{stock0}</td><td>{stock1}</td><td>{stock2}</td></tr>
<tr><th>Свой спрос</th><td>{demand0}</td><td>{demand1}</td><td>{demand2}</td></tr>
<tr><th>Продано своим</th><td>{sold0}</td><td>{sold1}</td><td>{sold2}</td></tr>
<tr><th>Не хватило своим</th><td>{unmet0}</td><td>{unmet1}</td><td>{unmet2}</td></tr>
<tr><th>Уходят к другим газетам</th><td>{away0} = {rate0} × {unmet0}</td><td>{away1} = {rate1} × {unmet1}</td><td>{away2} = {rate2} × {unmet2}</td></tr>
<tr><th>Продано перешедшим</th><td>{extra0} = {away1} + {away2}</td><td>{extra1} (нет остатка)</td><td>{extra2} = {away0} + {away1}</td></tr>
<tr><th>Сдано</th><td>{back0}</td><td>{back1}</td><td>{back2}</td></tr>
<tr><th>{profit}</th><td>{profit0}</td><td>{profit1}</td><td>{profit2}</td></tr>
</table>
<p>Прибыль «Известий»: −{stock0} × {purchase0} + ({sold0} + {extra0}) × {sale0} + {back0} × {return0} = {profit0}; прибыль «SPID-инфо»:
−{stock2} × {purchase2} + ({sold2} + {extra2}) × {sale2} + {back2} × {return2} = {profit2}. <b>{total} {totalValue}.</b> Если бы никто не переключался, лучшим был бы
план {alone0}, {alone1}, {alone2} с итогом {aloneTotal}: переключение покупателей стоит здесь {worth} в день.</p>

<h2>Итог одного дня</h2>
<p>«Итого» — ожидаемая прибыль за день по частотам спроса. В отдельный день спрос на каждую газету — один из уровней
таблицы «{demand}», с её частотами, независимо от других газет, и план считается теми же шагами, но для этого одного
дня: переключившиеся покупатели находят газеты, только если они остались. В примере у плана {stock0}, {stock1},
{stock2} {dayTotals} разных итогов дня: от {dayWorst} (спроса нет ни на одну газету) до
{dayBest}. Средний день приносит {dayMean}, а «{total}» — {totalValue}: модель предлагает средний дефицит каждой газеты
среднему остатку других, и это усреднение добавляет {dayGap}. Убыточных дней {dayLoss}, примерно каждый
{dayEvery}-й; 5 % дней приносят не больше {dayLow}, половина — не больше {dayMedian}. Вкладка «День за днём» окна
подробностей показывает это для плана расчёта, а вкладка «Лучшие планы» — долю убыточных дней и итог 5 % худших дней
каждого из лучших планов.</p>

<h2>Как пишутся числа</h2>
<p>Запасы, прибыли и итоги пишутся так же, как в таблице «{results}»: до 15 значащих цифр, без лишних нулей, с
десятичным разделителем региональных настроек. С фиксированным числом знаков пишутся числа, которые так читаются
лучше: средние количества экземпляров — не больше 4 знаков после разделителя (без лишних нулей); выручка, затраты,
выручка от сдачи и разницы итогов — с 4 знаками (цены бывают в долях копейки); доля удовлетворённого спроса — в
процентах с одним знаком.</p>

<h2>Спрос по истории продаж</h2>
<p>«Расчёт» → «Спрос по истории продаж…» строит таблицу «{demand}» по записи прошлых дней: сколько экземпляров
каждой газеты завезено и сколько продано. В день, когда продано меньше завезённого, спрос равен проданному; в день,
когда продано всё, спрос был не меньше проданного, и оценка это учитывает, а не считает проданное спросом. Окно
показывает по каждой газете дни, дни без остатка, средние продажи и оценку среднего спроса; «Заполнить таблицу
спроса» ставит оценку в таблицу одним шагом, который можно отменить.</p>

<h2>Ограничения</h2>
<p>«Расчёт» → «Ограничения…» задаёт, в каких пределах «=» ищет план: бюджет на закупку (сумма запасов, умноженных
на цены закупки), место (сколько экземпляров всего), для каждой газеты наименьший и наибольший запас, наименьший
уровень обслуживания (какую долю своего спроса газета удовлетворяет, в процентах) и наибольшую долю сдачи (какая
часть запаса сдаётся обратно, в процентах). Пустое поле — без ограничения. «=» ищет тогда лучший план среди тех, что
укладываются во все ограничения; если таких нет, итоги говорят об этом и плана не показывают. Окно подробностей
показывает, сколько ограничения стоят в день против лучшего плана без них и какие из них держат план у своей
границы.</p>

<h2>Окно «Подробности расчёта»</h2>
<p>«Расчёт» → «Подробности…» (Ctrl+D) показывает разбор плана из таблицы «{results}», десять лучших планов, сравнение
с планом без переключения, графики прибыли и спроса и замечания к данным. Вкладка «Устойчивость плана» показывает
для каждой из девяти цен, в каких границах она может меняться (остальные — как в таблице цен), пока план остаётся
лучшим, и какой план приходит на смену за каждой границей. Любую таблицу можно скопировать
(Ctrl+C) и вставить в электронную таблицу; «Сохранить отчёт…» (Ctrl+P) записывает всё в один PDF с датой.
Esc закрывает это окно и окно «Подробности расчёта».</p>
</body></html>)");
}

// The template's fields: the tables' captions, the built-in example as the
// window opens with it, read as "=" reads it, and worked through by the
// model.
std::vector<std::pair<QString, QString>> helpFields(char separator) {
  using namespace TableLayout;
  const TCaseTables example = BuiltInTables(separator);
  const TTitleNames names = example.Titles;
  const TStockProblem problem = *ReadProblem(example, separator).Problem;
  const TOrderPlan plan = bestPlan(problem).Plan;
  const TPlanReport report = ReportPlan(problem, plan);
  const TRankedPlan alone = bestPlan(WithoutSwitching(problem));
  // The plan's days (model/DayOutcomes.h).
  const TDayOutcomes days = DayOutcomes(problem, plan);

  // Numbers as the result table writes them, expected copies as the details
  // window does (at most 4 decimals).
  auto n = [separator](double value) { return ReportText::number(value, separator).toHtmlEscaped(); };
  auto copies = [separator](double value) { return ReportText::copies(value, separator).toHtmlEscaped(); };
  auto caption = [&names](TTable table, int col, int row) {
    return CaptionText(table, col, row, names).toHtmlEscaped();
  };
  const QString sep{QChar(QLatin1Char(separator))};
  std::vector<std::pair<QString, QString>> fields{
      {QStringLiteral("separator"), sep.toHtmlEscaped()},
      {QStringLiteral("prices"), TableCaption(TTable::Prices).toHtmlEscaped()},
      {QStringLiteral("demand"), TableCaption(TTable::Demand).toHtmlEscaped()},
      {QStringLiteral("results"), TableCaption(TTable::Results).toHtmlEscaped()},
      {QStringLiteral("purchase"), caption(TTable::Prices, PriceCell(0, Purchase).Col, 0)},
      {QStringLiteral("sale"), caption(TTable::Prices, PriceCell(0, Sale).Col, 0)},
      {QStringLiteral("handBack"), caption(TTable::Prices, PriceCell(0, HandBack).Col, 0)},
      {QStringLiteral("levels"), caption(TTable::Demand, 0, LevelCell(0).Row)},
      {QStringLiteral("stock"), caption(TTable::Results, 0, StockCell(0).Row)},
      {QStringLiteral("profit"), caption(TTable::Results, 0, ProfitCell(0).Row)},
      {QStringLiteral("total"), caption(TTable::Results, TotalCell().Col, 0)},
      {QStringLiteral("fraction"), n(0.4)},
      {QStringLiteral("levelList"), textsOfRow(example, 0)},
      {QStringLiteral("side"), QString::number(static_cast<qint64>(MaxLevel(problem)) + 1)},
      {QStringLiteral("plans"), grouped(TSearchControl::PlanCount(MaxLevel(problem)))},
      {QStringLiteral("totalValue"), n(report.Total)},
      {QStringLiteral("aloneTotal"), n(alone.Outcome.Total)},
      {QStringLiteral("dayTotals"), QString::number(days.Total.size())},
      {QStringLiteral("dayWorst"), n(days.Total.front())},
      {QStringLiteral("dayBest"), n(days.Total.back())},
      {QStringLiteral("dayMean"), ReportText::money(days.Mean, separator)},
      {QStringLiteral("dayGap"),
       ReportText::money(StoreDouble(static_cast<long double>(report.Total) - days.Mean), separator)},
      {QStringLiteral("dayLoss"), ReportText::percent(days.LossChance, separator).toHtmlEscaped()},
      {QStringLiteral("dayEvery"), QString::number(days.LossChance > 0 ? std::lround(1 / days.LossChance) : 0)},
      {QStringLiteral("dayLow"), n(DayQuantile(days, 0.05))},
      {QStringLiteral("dayMedian"), n(DayQuantile(days, 0.5))},
      {QStringLiteral("worth"),
       ReportText::money(StoreDouble(static_cast<long double>(report.Total) - alone.Outcome.Total), separator)},
  };
  for (int t = 0; t < TitleCount; ++t) {
    const TTitleReport &title = report.Title[t];
    const QString i = QString::number(t);
    const double rate = StoreDouble((static_cast<long double>(problem.SwitchShare[t][(t + 1) % TitleCount]) +
                                     problem.SwitchShare[t][(t + 2) % TitleCount]) /
                                    2);
    fields.insert(fields.end(), {{QStringLiteral("name") + i, names[std::size_t(t)].toHtmlEscaped()},
                                 {QStringLiteral("share") + i, caption(TTable::Prices, ShareCell(0, t).Col, 0)},
                                 {QStringLiteral("frequencies") + i, textsOfRow(example, 1 + t)},
                                 {QStringLiteral("stock") + i, QString::number(plan.Stock[t])},
                                 {QStringLiteral("alone") + i, QString::number(alone.Plan.Stock[t])},
                                 {QStringLiteral("demand") + i, copies(title.Demand)},
                                 {QStringLiteral("sold") + i, copies(title.Sold)},
                                 {QStringLiteral("unmet") + i, copies(title.Unmet)},
                                 {QStringLiteral("rate") + i, n(rate)},
                                 {QStringLiteral("away") + i, copies(title.SwitchingAway)},
                                 {QStringLiteral("extra") + i, copies(title.Extra)},
                                 {QStringLiteral("back") + i, copies(title.HandedBack)},
                                 {QStringLiteral("profit") + i, n(title.Profit)},
                                 {QStringLiteral("purchase") + i, n(problem.PurchasePrice[t])},
                                 {QStringLiteral("sale") + i, n(problem.SalePrice[t])},
                                 {QStringLiteral("return") + i, n(problem.ReturnPrice[t])}});
  }
  return fields;
}

} // namespace

QString calculationHelpHtml(char separator) {
  QString html = helpTemplate();
  for (const auto &[name, value] : helpFields(separator))
    html.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
  return html;
}

CalculationHelpWindow::CalculationHelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  resize(640, 560);
  auto *layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(false);
  layout->addWidget(browser_);
  closeAction_ = new QAction(this);
  QAction *closeAction = closeAction_;
  closeAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Cancel));
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  retranslate();
}

void CalculationHelpWindow::retranslate() {
  setWindowTitle(tr("Как считается"));
  closeAction_->setText(tr("Закрыть"));
  showPage();
}

void CalculationHelpWindow::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange)
    retranslate();
}

namespace {

const QString PlaceKey = QStringLiteral("help");

} // namespace

CalculationHelpWindow::~CalculationHelpWindow() {
  if (placed_ && isVisible())
    KeepWindowPlace(this, PlaceKey);
}

void CalculationHelpWindow::showEvent(QShowEvent *event) {
  PlaceAsShown(this, PlaceKey, placed_);
  QWidget::showEvent(event);
}

void CalculationHelpWindow::closeEvent(QCloseEvent *event) {
  if (placed_)
    KeepWindowPlace(this, PlaceKey);
  QWidget::closeEvent(event);
}

void CalculationHelpWindow::showPage() { browser_->setHtml(calculationHelpHtml(DecimalSeparator())); }
