#pragma once

// The files LibreOffice Calc wrote, kept in tests/document/fixtures/calc
// (its README says how each was made), as the sales record's tests read them.

#include "document/SalesRecordCsv.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ostream>

struct CalcFixture {
  const char *Name; // in tests/document/fixtures/calc
  bool Cp1251;      // written in Windows-1251
};
inline void PrintTo(const CalcFixture &C, std::ostream *Out) { *Out << C.Name; }

// Whether Qt here cannot read the fixture's encoding (the test then skips).
inline bool CalcCodecMissing(const CalcFixture &C) { return C.Cp1251 && !QStringEncoder("windows-1251").isValid(); }

// Reads a fixture as a CSV file, into Read; false (the test failed, with
// the reason) when it could not.
inline bool ReadCalcFixture(const CalcFixture &C, const TTitleNames &Names, TSalesRecordRead &Read) {
  QFile File(QStringLiteral(ZAPAS_CALC_FIXTURES "/%1").arg(QString::fromUtf8(C.Name)));
  if (!File.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no fixture " << C.Name;
    return false;
  }
  Read = ParseSalesRecord(File.readAll(), Names);
  if (!Read.Record) {
    ADD_FAILURE() << Read.Error.toStdString();
    return false;
  }
  return true;
}
