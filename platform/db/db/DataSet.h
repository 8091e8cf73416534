// Datasets over the engine's streaming cursors, and the data sources that
// connect them to grids, reports and other data-aware consumers.
//
// An open dataset stands on a record. Rows stream: opening reads the first
// row only, and moving forward (or reading ahead for a grid) reads on from
// the same run of the query. Every row read is kept (TRowStore), so moving
// back (First, Prior, a bookmark) uses what was read and never runs the
// query again: a bookmark and a cached edit stay on the row they were made
// on even when the table changes meanwhile. RecordCount counts by running
// the query apart until the end has been read. Cached updates: Edit and Post
// keep the changed values in memory, per record; they are shown when the
// record is current again and are never sent to the database.
//
// A unidirectional dataset keeps no rows (a report walking its rows once
// has no use for them): it reads forward from the cursor, and a move back -
// First included - runs the query again from its start and reads up to
// that record.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/CachedEdits.h"
#include "db/Fields.h"
#include "db/RowStore.h"
#include "dbe/Engine.h"
#include "rtl/StringList.h"

namespace korva::db {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit };

// A record position that survives moves: the record's number (1-based).
struct TBookmark {
  std::int64_t recNo = 0;
  bool Valid() const { return recNo > 0; }
  bool operator==(const TBookmark&) const = default;
};

using TDataSetNotifyEvent = std::function<void(class TDataSet*)>;

class TDataSet {
public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  std::string Name;  // component name, for messages and lookups by owners
  // Kept for stored definitions; these datasets have no calculated fields.
  bool AutoCalcFields = true;

  // --- opening
  void Open();
  void Close();
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool on) { on ? Open() : Close(); }
  TDataSetState State() const { return state_; }

  // --- navigation
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const;
  void First();
  void Next();
  void Prior();
  void Last();
  std::int64_t MoveBy(std::int64_t distance);
  std::int64_t RecNo() const { return recNo_; }
  void SetRecNo(std::int64_t recNo);
  std::int64_t RecordCount();

  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& b);
  void FreeBookmark(TBookmark&) {}
  bool BookmarkValid(const TBookmark& b);
  static int CompareBookmarks(const TBookmark& a, const TBookmark& b);

  // --- rows read (for grids and lists that show many records at once)
  std::int64_t RecordsRead() const { return Active() ? KeptEnd() : 0; }
  bool AllRecordsRead() const { return !Active() || allRead_; }
  // Reads forward, never back, until record recNo is kept; false when the
  // result has fewer records. The current record does not move.
  bool ReadAhead(std::int64_t recNo);
  // A kept record's value as it reads when current (its cached edit, or the
  // edit buffer of the record being edited); Null for a record not read.
  Variant RecordValue(std::int64_t recNo, int index) const;
  // Kept rows past this many bytes of memory go to a temporary file; takes
  // effect at the next opening.
  void SetRowMemoryBound(std::size_t bytes) { rowMemoryBound_ = bytes; }
  // Switched on while open, the dataset lets go of the rows it kept; off,
  // it keeps rows again from the current record on. A unidirectional
  // dataset knows only the current record of those it read.
  bool UniDirectional() const { return uniDirectional_; }
  void SetUniDirectional(bool on);
  // True when a data-aware control shows the dataset (through any of its
  // data sources), and may want to read its rows back.
  bool Viewed() const;

  // --- fields
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int i);
  TField* FindField(std::string_view name);
  TField& FieldByName(std::string_view name);  // raises "Field 'X' not found"
  void GetFieldNames(TStringList& list) const;
  std::vector<std::string> FieldNames() const;

  // --- cached updates
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool on);
  void Edit();
  void Post();
  void Cancel();
  void CancelUpdates();
  bool UpdatesPending() const { return !edits_.Empty(); }
  // Give `field` of every record `value`, or the value `change` makes of
  // its current one (its cached edit, or as read), as Edit, setting the
  // field and Post on each record in turn would, and leave the current
  // record where it was; data sources hear of it once. `change` depends on
  // the value alone. Setting one value costs nothing per record, read or
  // not; changing reads the result to its end unless every record has an
  // edited value already. With edit, post or scroll handlers the records
  // are walked, so each handler sees each one.
  void SetEveryRecord(TField& field, const Variant& value);
  void EditEveryRecord(TField& field, const std::function<Variant(const Variant&)>& change);

  // --- data-aware consumers
  void DisableControls() { ++disabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, AfterScroll,
      BeforeEdit, AfterEdit, BeforePost, AfterPost, AfterCancel;

  // Used by TField and TDataSource.
  Variant CurrentValue(int index) const;
  void SetCurrentValue(int index, const Variant& v);
  void AttachSource(TDataSource* s);
  void DetachSource(TDataSource* s);

protected:
  // The statement to run: a derived dataset prepares it and binds its
  // parameters; the dataset keeps it until Close.
  virtual std::unique_ptr<dbe::Statement> PrepareStatement() = 0;
  // The connection the prepared statement runs on (null: not known), which
  // reports the wait for the first row to the progress window.
  virtual dbe::Connection* StatementConnection() { return nullptr; }
  virtual void OpenCursorDone() {}
  virtual void CloseCursorDone() {}
  void CheckActive() const;
  void CheckInactive() const;

private:
  bool ReadTo(std::int64_t count);  // keeps rows until records up to `count` are kept
  void Load(std::int64_t recNo);     // makes a kept row current
  bool ReadNext();                   // unidirectional: the next row, not kept
  void Rerun();                      // back before the first record, the query run again
  std::int64_t KeptEnd() const { return base_ + rows_.Count(); }
  void Fetch();                      // one row forward
  void Goto(std::int64_t recNo);
  void Notify(int what);
  void Scrolled();
  // Checks for the two above; true when the records must be walked.
  bool WalkToEditEveryRecord(TField& field);
  void WalkEditing(TField& field, const std::function<Variant(const Variant&)>& change);

  std::unique_ptr<dbe::Statement> statement_;
  std::unique_ptr<dbe::Cursor> cursor_;
  std::vector<std::unique_ptr<TField>> fields_;
  TRowStore rows_;
  std::int64_t base_ = 0;  // rows_ keeps records base_ + 1 on
  std::size_t rowMemoryBound_ = TRowStore::kDefaultMemoryBound;
  bool uniDirectional_ = false;
  bool allRead_ = false;
  std::vector<Variant> row_;   // current record
  mutable std::vector<Variant> peek_;  // the last record read by RecordValue
  mutable std::int64_t peekNo_ = 0;
  std::vector<Variant> editBuffer_;
  std::vector<bool> editedFields_;  // the fields given a value since Edit
  TCachedEdits edits_;
  std::vector<Variant> readBuffer_;  // the row read last from the cursor
  std::int64_t readRecNo_ = 0;       // its record number while it holds it, else 0
  TDataSetState state_ = dsInactive;
  std::int64_t recNo_ = 0;
  std::int64_t recordCount_ = -1;
  bool eof_ = true, bof_ = true;
  bool cachedUpdates_ = false;
  int disabled_ = 0;
  bool changedWhileDisabled_ = false;
  std::vector<TDataSource*> sources_;
};

// What a data-aware consumer hears from its data source.
class TDataLink {
public:
  virtual ~TDataLink();
  void SetDataSource(TDataSource* s);
  TDataSource* DataSource() const { return source_; }
  TDataSet* DataSet() const;
  bool Active() const;

  virtual void ActiveChanged() {}    // opened or closed
  virtual void DataSetChanged() {}   // moved to another record or re-read
  virtual void RecordChanged(TField* field) {}  // a field of the current record changed
  virtual void EditingChanged() {}   // entered or left edit state
  // Whether the link shows the dataset's rows to someone (and may read them back).
  virtual bool ShowsRows() const { return true; }

private:
  friend class TDataSource;
  TDataSource* source_ = nullptr;
};

class TDataSource {
public:
  TDataSource() = default;
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  std::string Name;
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* ds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  TDataSetState State() const;

  std::function<void(TDataSource*, TField*)> OnDataChange;
  std::function<void(TDataSource*)> OnStateChange;

  // Called by the dataset.
  enum Event { Activated, Changed, Scrolled, FieldChanged, StateChanged };
  void Notify(Event e, TField* field = nullptr);
  void AddLink(TDataLink* l);
  void RemoveLink(TDataLink* l);
  // True when a link shows the rows of the dataset.
  bool Shown() const;

private:
  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  std::vector<TDataLink*> links_;
};

}  // namespace korva::db
