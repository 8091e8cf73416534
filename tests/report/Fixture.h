// A small orders-by-manifest report used across the report tests: a page
// header with a logo, a group per manifest with sums, a detail band whose
// memo stretches, a hidden address region and a page footer with the page
// number.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "report/Generator.h"
#include "report/Report.h"

namespace fixture {

using namespace korva::report;

struct Order {
  double manifest;
  std::string driver;
  std::string number;
  korva::TDateTime issued;
  double value;
  double weight;
  std::string note;
};

std::vector<Order> SampleOrders();
std::unique_ptr<MemoryDataSet> MakeDataSet(const std::vector<Order>& orders);

struct OrdersReport {
  std::unique_ptr<MemoryDataSet> data;
  DataPipeline pipeline{"Pedidos"};
  TReport report{"Orders"};
  TGroup* group = nullptr;
  TRegion* addressRegion = nullptr;
  TImage* logo = nullptr;

  explicit OrdersReport(const std::vector<Order>& orders);
};

std::vector<std::unique_ptr<TPage>> GenerateAll(TReport& report, std::shared_ptr<TFontTable> fonts = nullptr);
// Texts of a page in drawing order.
std::vector<std::string> Texts(const TPage& page);
bool HasText(const TPage& page, const std::string& text);
// The first text item that equals `text`, or null.
const PageItem* FindItem(const TPage& page, const std::string& text);

std::string TempDir();
// Output of a command (stdout), for the PDF tools.
std::string Run(const std::string& command);

}  // namespace fixture
