#pragma once

#include <string>
#include <vector>

#include "framework/Log.h"

namespace klonar::framework {

// A log that keeps its lines and their styles in memory (tests, and the text behind the
// log windows). A carriage return (or line feed) inside an appended text splits it into
// several lines, each with the current style.
class TextLog : public Log {
 public:
  struct Line {
    std::string text;
    int style = kPlain;
  };

  void append(std::string_view line) override;
  void clear() override;
  void refresh() override { ++refreshes_; }
  void setStyle(int style) override { style_ = style; }
  int style() const override { return style_; }
  void setLabel(std::string_view text) override { label_ = std::string(text); }
  void showBars() override { barsVisible_ = true; }
  void hideBars() override { barsVisible_ = false; }
  void setOverallMax(std::int64_t max) override { overallMax_ = max; }
  void stepOverall() override { ++overall_; }
  void resetOverall() override { overall_ = 0; }
  void setFileProgress(std::int64_t position, std::int64_t max) override {
    filePosition_ = position;
    fileMax_ = max;
  }
  void setBarTitles(std::string_view part, std::string_view whole) override {
    partTitle_ = std::string(part);
    wholeTitle_ = std::string(whole);
  }

  const std::vector<Line>& lines() const { return lines_; }
  // The texts of the lines, without styles.
  std::vector<std::string> texts() const;
  // Every line joined with CR LF, each ended by CR LF.
  std::string joined() const;
  const std::string& label() const { return label_; }
  bool barsVisible() const { return barsVisible_; }
  std::int64_t overall() const { return overall_; }
  std::int64_t overallMax() const { return overallMax_; }
  std::int64_t filePosition() const { return filePosition_; }
  std::int64_t fileMax() const { return fileMax_; }
  const std::string& partTitle() const { return partTitle_; }
  const std::string& wholeTitle() const { return wholeTitle_; }
  int refreshes() const { return refreshes_; }

 private:
  std::vector<Line> lines_;
  int style_ = kPlain;
  std::string label_, partTitle_, wholeTitle_;
  bool barsVisible_ = false;
  std::int64_t overall_ = 0, overallMax_ = 0, filePosition_ = 0, fileMax_ = 0;
  int refreshes_ = 0;
};

}  // namespace klonar::framework
