<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>Checked</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; из %2</source>
        <translation>%2 has &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icon.svg&quot; title=&quot;Значок&quot;&gt;</source>
        <translation>&lt;img title=&quot;Icon&quot; src=&quot;:/icon.svg&quot;&gt;</translation>
    </message>
    <message>
        <source>&lt;table border=&quot;1&quot;&gt;&lt;tr&gt;&lt;td&gt;Итог&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;table border=&quot;1&quot;&gt;&lt;tr&gt;&lt;td&gt;Total&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
</context>
</TS>
