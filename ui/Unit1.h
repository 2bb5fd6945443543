#pragma once

// The main window: the price, demand and result tables, "+" and "-" for the
// demand table's columns, and "=" for the calculation.

#include "platform/Forms.h"

class TStringGrid;

class TForm1 : public TForm {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  static constexpr int MaxDemandColumns = 100;
  static constexpr int MinDemandColumns = 3;

  TGroupBox *GroupBox1 = nullptr; // demand
  TStringGrid *demandlist = nullptr;
  TSpeedButton *SpeedButton1 = nullptr; // "+"
  TSpeedButton *SpeedButton2 = nullptr; // "-"
  TGroupBox *GroupBox2 = nullptr;       // prices
  TStringGrid *pricelist = nullptr;
  TGroupBox *GroupBox3 = nullptr; // results
  TStringGrid *resultlist = nullptr;
  TSpeedButton *Button2 = nullptr; // "="

  void FormCreate(TObject *Sender);
  void SpeedButton1Click(TObject *Sender);
  void SpeedButton2Click(TObject *Sender);
  void Button2Click(TObject *Sender);
};

extern TForm1 *Form1;
