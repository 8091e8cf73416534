// Navigation over a streaming cursor and the rows kept from it: a move to a
// row not read yet reads on from the cursor, any other move loads the kept
// row; the cursor is rewound only to reach a row no longer kept. The current record is a copy, so it
// stays readable when a move runs past the end. Cached edits are kept by
// record and field (TCachedEdits). Data sources hear about every change.
#include "db/DataSet.h"

#include <algorithm>
#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/Progress.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

namespace korva::db {

namespace {

// Runs a query and serves its rows one at a time, to code and to the controls bound to it. Open
// reads the first row; later moves go through Fetch, Goto or Last, where ReadTo keeps rows from
// the cursor and Load makes one current in row_, or ReadNext reads straight into row_ when
// unidirectional. Records count from 1, recNo_ 0 means there is none, and the kept rows start
// after record base_. An edit goes from Edit through SetCurrentValue to Post, which lays it over
// the row in edits_. Changes travel from the dataset to its sources and on to their links.
constexpr std::int64_t kAllRecords = std::numeric_limits<std::int64_t>::max();

TFieldType FieldTypeOf(dbe::FieldType t) {
  switch (t) {
    case dbe::FieldType::Integer: return ftInteger;
    case dbe::FieldType::Float: return ftFloat;
    case dbe::FieldType::Text: return ftString;
    case dbe::FieldType::DateTime: return ftDateTime;
    case dbe::FieldType::Memo: return ftMemo;
    case dbe::FieldType::Blob: return ftBlob;
    default: return ftUnknown;
  }
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
  for (TDataSource* s : sources_) s->SetDataSet(nullptr);
  // Derived classes close in their own destructors; this only lets go.
  cursor_.reset();
  statement_.reset();
}

void TDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Cannot perform this operation on an open dataset");
}

// ---------------------------------------------------------------- open/close

void TDataSet::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(this);
  // Running the statement up to its first row (a sort may read the whole
  // table first) is work the user may watch and stop.
  TProgress progress(ProgressWork::Querying);
  dbe::Connection* connection = nullptr;
  try {
    statement_ = PrepareStatement();
    connection = StatementConnection();
    if (connection) connection->SetProgressHandler([&progress] { return progress.Poll(); });
    // The handler refers to the local progress, so it must come off before Open ends, whether by
    // success or by exception. The handle is tested first because a closed connection must not be
    // touched.
    ScopeGuard stopWatching([&connection] {
      if (connection && dbe::Connection::IsOpenHandle(connection)) connection->SetProgressHandler(nullptr);
    });
    cursor_ = statement_->Open();
    const auto& descs = cursor_->Fields();
    fields_.clear();
    for (std::size_t i = 0; i < descs.size(); ++i)
      fields_.push_back(std::make_unique<TField>(this, static_cast<int>(i), descs[i].name,
                                                 FieldTypeOf(descs[i].type), descs[i].size));
    rows_.Clear();
    readRecNo_ = 0;
    rows_.SetMemoryBound(rowMemoryBound_);
    base_ = 0;
    allRead_ = false;
    peekNo_ = 0;
    row_.assign(fields_.size(), Variant::Null());
    recNo_ = 0;
    recordCount_ = -1;
    eof_ = false;
    state_ = dsBrowse;
    Fetch();
    // Fetch has set eof_ if there was no row, so an empty result stands at both ends with recNo_
    // 0.
    bof_ = true;
  } catch (...) {
    const bool cancelled = TProgress::Cancelled();
    cursor_.reset();
    statement_.reset();
    fields_.clear();
    row_.clear();
    rows_.Clear();
    readRecNo_ = 0;
    state_ = dsInactive;
    eof_ = bof_ = true;
    recNo_ = 0;
    // Runs although OpenCursorDone has not, so what it undoes may never have been done.
    CloseCursorDone();
    // The statement stopped because the user asked: nothing to tell.
    if (cancelled) throw EAbort("Consulta cancelada pelo usuário");
    throw;
  }
  // From here on the dataset stays open, even if one of the handlers below raises.
  OpenCursorDone();
  Notify(TDataSource::Activated);
  if (AfterOpen) AfterOpen(this);
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::Close() {
  if (!Active()) return;
  // Closing loses edits: the pending one is cancelled here rather than posted, and the posted ones
  // go when edits_ is cleared below.
  if (state_ == dsEdit) Cancel();
  if (BeforeClose) BeforeClose(this);
  cursor_.reset();
  statement_.reset();
  fields_.clear();
  row_.clear();
  rows_.Clear();
  readRecNo_ = 0;
  base_ = 0;
  peek_.clear();
  peekNo_ = 0;
  allRead_ = false;
  editBuffer_.clear();
  edits_.Clear();
  state_ = dsInactive;
  eof_ = bof_ = true;
  recNo_ = 0;
  recordCount_ = -1;
  CloseCursorDone();
  Notify(TDataSource::Activated);
  if (AfterClose) AfterClose(this);
}

// ---------------------------------------------------------------- moves

bool TDataSet::ReadTo(std::int64_t count) {
  // The count is a record number, not a number of rows to read: with 5 rows in the query,
  // ReadTo(8) keeps all 5, sets recordCount_ to 5 and returns false. The current record does not
  // move.
  if (KeptEnd() >= count) return true;
  readBuffer_.resize(fields_.size());
  while (KeptEnd() < count && !allRead_) {
    if (!cursor_->Next()) {
      allRead_ = true;
      recordCount_ = KeptEnd();
      break;
    }
    // The buffer stands for no record while it is being filled, so if a read raises, Load cannot
    // take a half-filled row for a real one.
    readRecNo_ = 0;
    for (std::size_t i = 0; i < readBuffer_.size(); ++i) readBuffer_[i] = cursor_->Value(static_cast<int>(i));
    rows_.Append(readBuffer_);
    readRecNo_ = KeptEnd();
  }
  return KeptEnd() >= count;
}

void TDataSet::Load(std::int64_t recNo) {
  // A walk forward stands on the row it has just read: its values are at
  // hand, not to be decoded back from where they were kept.
  if (recNo == readRecNo_) {
    row_.swap(readBuffer_);
    // The swap has left the former record in readBuffer_, so the buffer no longer stands for
    // recNo.
    readRecNo_ = 0;
  } else {
    // With base_ 9, record 10 is the first kept row and has index 0.
    rows_.Get(recNo - 1 - base_, row_);
  }
  recNo_ = recNo;
}

// Moves one row on without keeping it. base_ follows recNo_, so earlier records count as dropped
// and Goto has to rewind to reach them. At the end row_ is left alone, and recNo_ is by then the
// number of rows.
bool TDataSet::ReadNext() {
  if (allRead_) return false;
  if (!cursor_->Next()) {
    allRead_ = true;
    recordCount_ = recNo_;
    return false;
  }
  for (std::size_t i = 0; i < row_.size(); ++i) row_[i] = cursor_->Value(static_cast<int>(i));
  base_ = ++recNo_;
  return true;
}

// edits_ is not cleared: edits are found by record number and fit the rows again when the cursor
// returns them in the same order.
void TDataSet::Rerun() {
  cursor_->Rewind();
  rows_.Clear();
  readRecNo_ = 0;
  base_ = 0;
  allRead_ = false;
  recNo_ = 0;
  peekNo_ = 0;
}

void TDataSet::Fetch() {
  if (uniDirectional_) {
    eof_ = !ReadNext();
  } else if (ReadTo(recNo_ + 1)) {
    Load(recNo_ + 1);
    eof_ = false;
  } else {
    eof_ = true;
  }
}

// A number out of range is no error: below 1 becomes 1, and past the end the last record is taken,
// so Goto(8) in 5 rows gives recNo_ 5 with eof_ true. Posting, bof_ and notifying are left to the
// callers.
void TDataSet::Goto(std::int64_t target) {
  if (target < 1) target = 1;
  eof_ = false;
  // A record no longer kept is read again from the query's start.
  if (target <= base_ && target != recNo_) Rerun();
  if (uniDirectional_) {
    while (recNo_ < target && ReadNext()) {}
    if (recNo_ < target) eof_ = true;  // past the end: the last record stays current
  } else if (ReadTo(target)) {
    if (target != recNo_) Load(target);
  } else {
    // Past the end: the last record stays current.
    if (KeptEnd() > base_ && recNo_ != KeptEnd()) Load(KeptEnd());
    eof_ = true;
  }
}

void TDataSet::SetUniDirectional(bool on) {
  if (on == uniDirectional_) return;
  uniDirectional_ = on;
  if (!Active()) return;
  rows_.Clear();
  readRecNo_ = 0;
  peekNo_ = 0;
  base_ = recNo_;
  // The row in hand becomes the one kept row: at record 7, base_ is 6 and the row has index 0, so
  // ReadTo goes on with record 8.
  if (!on && recNo_ > 0) {
    rows_.Append(row_);
    base_ = recNo_ - 1;
  }
}

bool TDataSet::Viewed() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const TDataSource* s) { return s->Shown(); });
}

// Tells whether a record can be had, reading up to it if need be, without moving the current one.
// Unidirectional reading keeps no rows, so there it is true for the current record alone.
bool TDataSet::ReadAhead(std::int64_t recNo) {
  CheckActive();
  if (uniDirectional_) return recNo >= 1 && recNo == recNo_;
  return recNo >= 1 && ReadTo(recNo);
}

Variant TDataSet::RecordValue(std::int64_t recNo, int index) const {
  if (!Active() || index < 0 || index >= FieldCount() || recNo < 1) return Variant::Null();
  auto i = static_cast<std::size_t>(index);
  // The current record may have an edit in progress, which CurrentValue sees and the lookups below
  // do not.
  if (recNo == recNo_) return CurrentValue(index);
  if (recNo <= base_ || recNo > KeptEnd()) return Variant::Null();
  if (const Variant* edited = edits_.Find(recNo, index)) return *edited;
  // One decoded row is held in peek_, so asking for its other columns needs no further decoding.
  // The number is 0 during the load, so a failed load is not taken for a valid row.
  if (peekNo_ != recNo) {
    peekNo_ = 0;
    rows_.Get(recNo - 1 - base_, peek_);
    peekNo_ = recNo;
  }
  return peek_[i];
}

bool TDataSet::IsEmpty() const { return !Active() || recNo_ == 0; }

void TDataSet::First() {
  CheckActive();
  if (state_ == dsEdit) Post();
  std::int64_t before = recNo_;
  if (recNo_ != 0) Goto(1);
  eof_ = recNo_ == 0;
  bof_ = true;
  if (before != recNo_) Scrolled();
}

void TDataSet::Next() {
  CheckActive();
  if (state_ == dsEdit) Post();
  if (eof_) return;
  // From the last of 3 rows Fetch leaves recNo_ at 3 and sets eof_, and nothing is notified; a
  // loop until Eof thus handles record 3 once.
  Fetch();
  if (!eof_) {
    bof_ = false;
    Scrolled();
  }
}

void TDataSet::Prior() {
  CheckActive();
  if (state_ == dsEdit) Post();
  if (recNo_ <= 1) {
    bof_ = true;
    return;
  }
  // After Next has run past the end the last record is still current, so this goes to the one
  // before it, not back to the last.
  Goto(recNo_ - 1);
  bof_ = false;
  eof_ = false;
  Scrolled();
}

void TDataSet::Last() {
  CheckActive();
  if (state_ == dsEdit) Post();
  std::int64_t before = recNo_;
  if (recNo_ != 0) {
    if (uniDirectional_) {
      while (ReadNext()) {}
    } else {
      ReadTo(kAllRecords);
      if (KeptEnd() > base_) Load(KeptEnd());
    }
    bof_ = false;
  }
  eof_ = true;
  if (before != recNo_) Scrolled();
}

std::int64_t TDataSet::MoveBy(std::int64_t distance) {
  CheckActive();
  std::int64_t start = recNo_;
  if (distance > 0) {
    // Forward goes by single steps, so each record reached gives its own Scrolled; backward is one
    // jump with one Scrolled.
    for (std::int64_t i = 0; i < distance && !eof_; ++i) Next();
  } else if (distance < 0) {
    std::int64_t target = std::max<std::int64_t>(1, recNo_ + distance);
    if (recNo_ > 1) {
      Goto(target);
      eof_ = false;
      // Tells a move that ran off the start from one that just reached it: from record 3, a
      // distance of -2 lands on 1 with bof_ false, while -5 lands there with bof_ true and returns
      // -2.
      bof_ = target == 1 && distance + start < 1;
      Scrolled();
    } else {
      bof_ = true;
    }
  }
  return recNo_ - start;
}

void TDataSet::SetRecNo(std::int64_t recNo) {
  CheckActive();
  if (state_ == dsEdit) Post();
  std::int64_t before = recNo_;
  Goto(recNo);
  bof_ = false;
  if (before != recNo_) Scrolled();
}

std::int64_t TDataSet::RecordCount() {
  CheckActive();
  // Reading to the end sets the number too, and then the cursor is not asked.
  if (recordCount_ < 0) recordCount_ = cursor_->CountRows();
  return recordCount_;
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::GetBookmark() const { return TBookmark{Active() ? recNo_ : 0}; }

void TDataSet::GotoBookmark(const TBookmark& b) {
  CheckActive();
  if (state_ == dsEdit) Post();
  if (!b.Valid()) throw EDatabaseError("Record not found");
  std::int64_t before = recNo_;
  Goto(b.recNo);
  // Goto settles for the last record when the number is past the end, so a different recNo_ is the
  // sign that the record does not exist.
  if (recNo_ != b.recNo) throw EDatabaseError("Record not found");
  eof_ = bof_ = false;
  if (before != recNo_) Scrolled();
}

bool TDataSet::BookmarkValid(const TBookmark& b) {
  if (!Active() || !b.Valid()) return false;
  return uniDirectional_ ? b.recNo <= recNo_ : b.recNo <= base_ || ReadTo(b.recNo);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  return a.recNo < b.recNo ? -1 : (a.recNo > b.recNo ? 1 : 0);
}

// ---------------------------------------------------------------- fields

TField& TDataSet::Fields(int i) {
  if (i < 0 || i >= FieldCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return *fields_[static_cast<std::size_t>(i)];
}

// Letter case does not matter, and of two columns with one name the first is found. The pointer is
// good until Close, which destroys the fields.
TField* TDataSet::FindField(std::string_view name) {
  for (auto& f : fields_)
    if (AnsiSameText(f->FieldName(), name)) return f.get();
  return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) {
  if (TField* f = FindField(name)) return *f;
  throw EDatabaseError((Name.empty() ? std::string() : Name + ": ") + "Field '" + std::string(name) + "' not found");
}

void TDataSet::GetFieldNames(TStringList& list) const {
  list.Clear();
  for (const auto& f : fields_) list.Add(f->FieldName());
}

std::vector<std::string> TDataSet::FieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : fields_) out.push_back(f->FieldName());
  return out;
}

// Takes the latest layer first: the edit buffer, then a posted edit, then the row as read.
Variant TDataSet::CurrentValue(int index) const {
  if (index < 0 || index >= static_cast<int>(row_.size())) return Variant::Null();
  auto i = static_cast<std::size_t>(index);
  if (state_ == dsEdit) return editBuffer_[i];
  if (recNo_ == 0) return Variant::Null();
  const Variant* edited = edits_.Find(recNo_, index);
  return edited ? *edited : row_[i];
}

void TDataSet::SetCurrentValue(int index, const Variant& v) {
  if (state_ != dsEdit) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Dataset not in edit or insert mode");
  if (index < 0 || index >= static_cast<int>(editBuffer_.size())) return;
  editBuffer_[static_cast<std::size_t>(index)] = v.IsEmpty() ? Variant::Null() : v;
  editedFields_[static_cast<std::size_t>(index)] = true;
  if (ControlsDisabled()) {
    changedWhileDisabled_ = true;
    return;
  }
  TField* field = fields_[static_cast<std::size_t>(index)].get();
  auto sources = sources_;
  for (TDataSource* s : sources) s->Notify(TDataSource::FieldChanged, field);
}

// ---------------------------------------------------------------- cached updates

void TDataSet::SetCachedUpdates(bool on) {
  if (on == cachedUpdates_) return;
  CheckInactive();
  cachedUpdates_ = on;
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit) return;
  if (!cachedUpdates_) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Cannot modify a read-only dataset");
  if (IsEmpty()) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Cannot modify an empty dataset");
  if (BeforeEdit) BeforeEdit(this);
  editBuffer_.resize(row_.size());
  // Must come before state_ becomes dsEdit, since CurrentValue would then read from the very
  // buffer being filled.
  for (int i = 0; i < static_cast<int>(row_.size()); ++i) editBuffer_[static_cast<std::size_t>(i)] = CurrentValue(i);
  editedFields_.assign(row_.size(), false);
  state_ = dsEdit;
  Notify(TDataSource::StateChanged);
  if (AfterEdit) AfterEdit(this);
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != dsEdit) throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Dataset not in edit or insert mode");
  // The handler runs with the edit still open: it can change fields, and if it raises, the record
  // stays in dsEdit with its buffer.
  if (BeforePost) BeforePost(this);
  // Fields not assigned since Edit get no entry and go on reading as before.
  for (std::size_t i = 0; i < editBuffer_.size(); ++i)
    if (editedFields_[i]) edits_.Set(recNo_, static_cast<int>(i), editBuffer_[i]);
  editBuffer_.clear();
  state_ = dsBrowse;
  Notify(TDataSource::StateChanged);
  if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
  if (state_ != dsEdit) return;
  editBuffer_.clear();
  state_ = dsBrowse;
  Notify(TDataSource::StateChanged);
  Notify(TDataSource::Changed);
  if (AfterCancel) AfterCancel(this);
}

void TDataSet::CancelUpdates() {
  if (state_ == dsEdit) Cancel();
  edits_.Clear();
  if (Active()) Notify(TDataSource::Changed);
}

// Checks what both whole-column edits need, then tells whether they must visit the records one by
// one: when the first rows are not kept, or when a handler has to see each record. A false result
// thus means that base_ is 0.
bool TDataSet::WalkToEditEveryRecord(TField& field) {
  CheckActive();
  if (state_ == dsEdit) Post();
  if (!cachedUpdates_)
    throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Cannot modify a read-only dataset");
  const int index = field.Index();
  if (field.DataSet() != this || index < 0 || index >= FieldCount())
    throw EDatabaseError((Name.empty() ? std::string("Dataset") : Name) + ": Field '" + field.FieldName() +
                         "' not found");
  // Handlers see each record in turn.
  return uniDirectional_ || base_ > 0 || BeforeEdit || AfterEdit || BeforePost || AfterPost || AfterScroll;
}

void TDataSet::WalkEditing(TField& field, const std::function<Variant(const Variant&)>& change) {
  TBookmark back = GetBookmark();
  DisableControls();
  // The guard fires after GotoBookmark, so the walk and the return reach the controls as one
  // Changed; it also fires when the change raises.
  ScopeGuard enable([this] { EnableControls(); });
  for (First(); !Eof(); Next()) {
    Edit();
    field.SetValue(change(field.Value()));
    Post();
  }
  GotoBookmark(back);
}

void TDataSet::SetEveryRecord(TField& field, const Variant& value) {
  const bool walk = WalkToEditEveryRecord(field);
  if (IsEmpty()) return;
  if (walk) {
    WalkEditing(field, [&value](const Variant&) { return value; });
    return;
  }
  // One code stands for the whole field, so this needs no reading and also holds for rows the
  // cursor has yet to deliver.
  edits_.SetAll(field.Index(), value.IsEmpty() ? Variant::Null() : value);
  Notify(TDataSource::Changed);
}

void TDataSet::EditEveryRecord(TField& field, const std::function<Variant(const Variant&)>& change) {
  const bool walk = WalkToEditEveryRecord(field);
  if (IsEmpty()) return;
  if (walk) {
    WalkEditing(field, change);
    return;
  }
  const int index = field.Index();
  auto changed = [&change](const Variant& v) {
    Variant w = change(v.IsEmpty() ? Variant::Null() : v);
    return w.IsEmpty() ? Variant::Null() : w;
  };
  if (edits_.CoversAll(index)) {
    // Every record has an edited value: changing each different value once
    // changes every record.
    edits_.ChangeAll(index, changed);
  } else {
    ReadTo(kAllRecords);
    for (std::int64_t recNo = 1; recNo <= KeptEnd(); ++recNo) {
      const Variant* edited = edits_.Find(recNo, index);
      // base_ is 0 on this path, so recNo - 1 is the row's index. Where an edit exists, the change
      // is applied to it and not to the value as read.
      edits_.Set(recNo, index, changed(edited ? *edited : rows_.GetValue(recNo - 1, index)));
    }
  }
  Notify(TDataSource::Changed);
}

// ---------------------------------------------------------------- notification

void TDataSet::EnableControls() {
  if (disabled_ == 0) return;
  // Calls nest: two disables need two enables, and however many changes came in between, one
  // Changed goes out.
  if (--disabled_ == 0 && changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    Notify(TDataSource::Changed);
  }
}

void TDataSet::Scrolled() {
  Notify(TDataSource::Scrolled);
  // Unlike the notification, this handler runs even while the controls are disabled.
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::Notify(int what) {
  if (disabled_ > 0) {
    // Opening and closing get through even while disabled; other events are merged into the one
    // Changed that EnableControls sends.
    if (what != TDataSource::Activated) {
      changedWhileDisabled_ = true;
      return;
    }
  }
  auto sources = sources_;  // a handler may detach a source
  for (TDataSource* s : sources) s->Notify(static_cast<TDataSource::Event>(what));
}

void TDataSet::AttachSource(TDataSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void TDataSet::DetachSource(TDataSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

// ---------------------------------------------------------------- TDataSource, TDataLink

TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  // A link that outlives its source must not call RemoveLink on it from its own destructor.
  for (TDataLink* l : links_) l->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* ds) {
  if (ds == dataSet_) return;
  if (dataSet_) dataSet_->DetachSource(this);
  dataSet_ = ds;
  if (dataSet_) dataSet_->AttachSource(this);
  // Goes over a copy, so a link may add or remove itself while being told.
  for (TDataLink* l : std::vector<TDataLink*>(links_)) l->ActiveChanged();
}

void TDataSource::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  for (TDataLink* l : std::vector<TDataLink*>(links_)) l->ActiveChanged();
}

TDataSetState TDataSource::State() const {
  // A disabled source looks closed to whoever asks it, whatever state the dataset is in.
  return (dataSet_ && enabled_) ? dataSet_->State() : dsInactive;
}

void TDataSource::Notify(Event e, TField* field) {
  if (!enabled_) return;
  auto links = links_;
  switch (e) {
    case Activated:
      for (TDataLink* l : links) l->ActiveChanged();
      if (OnStateChange) OnStateChange(this);
      break;
    case Changed:
    case Scrolled:
      for (TDataLink* l : links) l->DataSetChanged();
      // The null field says that the whole record may be different, not one field.
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case FieldChanged:
      for (TDataLink* l : links) l->RecordChanged(field);
      if (OnDataChange) OnDataChange(this, field);
      break;
    case StateChanged:
      for (TDataLink* l : links) l->EditingChanged();
      if (OnStateChange) OnStateChange(this);
      break;
  }
}

bool TDataSource::Shown() const {
  return std::any_of(links_.begin(), links_.end(), [](const TDataLink* l) { return l->ShowsRows(); });
}

void TDataSource::AddLink(TDataLink* l) {
  if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(l);
}

void TDataSource::RemoveLink(TDataLink* l) { links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end()); }

TDataLink::~TDataLink() {
  if (source_) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* s) {
  if (s == source_) return;
  if (source_) source_->RemoveLink(this);
  source_ = s;
  if (source_) source_->AddLink(this);
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const { return source_ && source_->Enabled() && DataSet() && DataSet()->Active(); }

}  // namespace korva::db
