#pragma once

namespace klonar::generation {

class GenDB;

// The full generation run of "Перекачать информацию" for the current project, in three
// phases: preparing the recipient, copying the catalogue's tables, restoring the recipient
// and reporting the three counters.
class FullRun {
 public:
  explicit FullRun(GenDB& window) : w_(window) {}

  void sbCopyClick();
  // Phase 1: counters reset, both databases connected, before-copy scripts, generators,
  // triggers and indexes off, foreign keys dropped.
  void ProjectIni();
  // Phase 2: every catalogue row in the catalogue's order, once per filter; "---" after
  // each row. The cursor ends at the end of the catalogue.
  void CopyInf();
  // Phase 3: foreign keys, triggers, indexes and generators restored, late scripts, both
  // disconnected, the counters.
  void ProjectDone();

 private:
  GenDB& w_;
};

}  // namespace klonar::generation
