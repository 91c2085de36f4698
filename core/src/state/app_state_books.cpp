// The application state's cheque books: loading and storing them, the leaf
// the entry form offers, the refusal of a used leaf, and the audit.

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

// Absent text becomes JSON null, not an empty string, so an unset account name or number stays
// distinct from an empty one in the output.
Json optionalJson(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// One book's entry for chequeBooksJson. The caller passes `open` because only it knows which book
// openBook picked; the used, left and running-out figures come from countLeaves over the records.
Json bookJson(const ChequeBook& book, const LeafCount& count, bool open) {
  return Json{{"id", book.id},
              {"accountName", optionalJson(book.accountName)},
              {"accountNumber", optionalJson(book.accountNumber)},
              {"firstLeaf", book.firstLeaf},
              {"lastLeaf", book.lastLeaf},
              {"startedOn", book.startedOn},
              {"closed", book.closed},
              {"open", open},
              {"leaves", book.leafCount()},
              {"used", count.used},
              {"left", count.left},
              {"runningOut", count.runningOut}};
}

// The reminder for the open book when it runs out: 1 gives "1 leaf left in this cheque book", 3
// gives "3 leaves left in this cheque book", and 0 has its own sentence.
std::string leavesLeftText(uint64_t left) {
  if (left == 0) return "No leaves left in this cheque book";
  return std::to_string(left) + (left == 1 ? " leaf" : " leaves") + " left in this cheque book";
}

}  // namespace

// Takes whatever list the loader returns, even on a problem, so the readable part still shows. The
// problem sets booksUnreadable_, after which setChequeBooks and onAddChequeBook refuse every
// change.
void AppState::loadChequeBooks() {
  Loaded<BookList> books = ledrimo::loadChequeBooks(*store_);
  if (books.problem) {
    // The text stays stored as it is: a list written now would replace it.
    booksUnreadable_ = true;
    if (log_) {
      log_("Reading " + std::string(kChequeBooksKey) + " failed: " + *books.problem +
           "; the text stays stored under its key");
    }
  }
  books_ = std::move(books.value);
  // A new version makes chequeBooksJson rebuild instead of returning its cached result.
  ++booksVersion_;
}

// Every change to the books goes through here. While the stored list is unreadable the change is
// dropped without any error, so callers that must report a refusal check booksUnreadable_
// themselves.
void AppState::setChequeBooks(BookList books) {
  if (booksUnreadable_) return;
  books_ = std::move(books);
  // The list and its version change before the write, so the display follows the new list as soon
  // as this returns.
  ++booksVersion_;
  write(kChequeBooksKey, chequeBooksText(books_));
}

// The refusal is explicit here because setChequeBooks would drop the new book silently. On success
// the book is stored, the form is offered a leaf (possibly from the new book) and a toast is
// shown.
Status AppState::onAddChequeBook(NewBook entry) {
  if (booksUnreadable_) {
    return Error{"The stored cheque books could not be read, so no book can be added."};
  }
  // Whatever template the entry named is replaced, so a new book always belongs to the active
  // template.
  entry.templateId = templateText(activeTemplate(), "id");
  Result<ChequeBook> book = validateNewBook(entry, books_, freeBookId(books_, clock_()));
  if (!book.ok()) return Error{book.error()};
  // Taken before setChequeBooks writes, so showSavedToast knows where this action's writes begin.
  const uint64_t firstWrite = nextWrite_;
  // Built before the book is moved into withBook, e.g. "000101–000150" with an en dash.
  const std::string range = book.value().firstLeaf + "–" + book.value().lastLeaf;
  setChequeBooks(withBook(books_, std::move(book).value()));
  offerNextLeaf();
  showSavedToast("Cheque book " + range + " added", firstWrite);
  return Ok{};
}

// Only usable books match. An unknown id, an unreadable list or a flag already at the asked value
// does nothing, so there is no write and no toast for a no-op.
void AppState::onSetChequeBookClosed(std::string_view id, bool closed) {
  const auto found = std::find_if(books_.begin(), books_.end(), [id](const ChequeBook& book) {
    return book.usable() && book.id == id;
  });
  if (booksUnreadable_ || found == books_.end() || found->closed == closed) return;
  const uint64_t firstWrite = nextWrite_;
  setChequeBooks(withBookClosed(books_, id, closed));
  // Closing or reopening a book can change which leaf the form should be offered.
  offerNextLeaf();
  showSavedToast(closed ? "Cheque book closed" : "Cheque book reopened", firstWrite);
}

// Offers a leaf only for a new cheque (no id) and only once the register is complete. offeredLeaf_
// remembers the last offer: a form number equal to it counts as the offer and may be replaced,
// while any other non-empty number counts as typed.
void AppState::offerNextLeaf() {
  if (!recordsComplete_ || currentCheque_.id) return;
  const std::string number = currentCheque_.chequeNumber.value_or("");
  // A number the user typed stays.
  if (!number.empty() && number != offeredLeaf_) return;
  std::string next = nextLeaf(books_, records_, templateText(activeTemplate(), "id"), {},
                              leafHeldForBatch().value_or(""))
                         .value_or("");
  // When no leaf is found, next is empty, which clears a previous offer; an unchanged leaf needs
  // no update.
  if (next == number) return;
  // The kept form state follows the offer when it held the same number, so swapping the offer is
  // not seen as an edit of the form.
  if (formAsLastKept_.chequeNumber.value_or("") == number) formAsLastKept_.chequeNumber = next;
  currentCheque_.chequeNumber = next;
  offeredLeaf_ = std::move(next);
}

// Acts only on the full register. closeFinishedBooks returns nothing when no book changes, so
// nothing is written then.
void AppState::closeFinishedChequeBooks() {
  if (!recordsComplete_) return;
  if (std::optional<BookList> closed = closeFinishedBooks(books_, records_)) {
    setChequeBooks(std::move(*closed));
  }
}

// Books are closed first on every call. The form is reset only when the print came from the form,
// its cheque has a record, and that record sits on a leaf of one of the books.
void AppState::afterLeafUsed(bool printedFromForm) {
  closeFinishedChequeBooks();
  if (!printedFromForm || !currentCheque_.id) return;
  const ChequeRecord* printed = findRecord(records_, *currentCheque_.id);
  if (!printed || std::none_of(books_.begin(), books_.end(), [printed](const ChequeBook& book) {
        return leafIndexOf(book, *printed).has_value();
      })) {
    return;
  }
  // The leaf is gone: the form moves on to a new cheque on the next one, and
  // the print dialog closes so that the same cheque is not printed on it.
  currentCheque_ = newCheque(templateText(activeTemplate(), "id"), clock_);
  // Emptied so that offerNextLeaf sees no number and fills in the next leaf.
  currentCheque_.chequeNumber = "";
  markFormUnchanged();
  offerNextLeaf();
  printDialogOpen_ = false;
}

// A batch run holds its leaf only for its own template and only while Ready or Failed. In any
// other step, or under another template, no leaf is held.
std::optional<std::string> AppState::leafHeldForBatch() const {
  if (!batchRun_ || batchRun_->templateId != templateText(activeTemplate(), "id")) {
    return std::nullopt;
  }
  const BatchRunStep step = batchRun_->step;
  return step == BatchRunStep::Ready || step == BatchRunStep::Failed ? batchRun_->leaf
                                                                     : std::nullopt;
}

// Checks in order: the spoiled record's own leaf, then the batch's waiting leaf, then a leaf used
// by another record. An empty number is never warned about.
std::optional<std::string> AppState::usedLeafNotice() const {
  const std::string number = currentCheque_.chequeNumber.value_or("");
  if (number.empty()) return std::nullopt;
  // The spoiled leaf itself is gone: printing its record again would put a
  // destroyed leaf's number on another and take the spoiled mark off the audit.
  const ChequeRecord* loaded =
      currentCheque_.id ? findRecord(records_, *currentCheque_.id) : nullptr;
  if (loaded && loaded->status() == RecordStatus::Spoiled && loaded->chequeNumber() == number) {
    return "Leaf " + number +
           " was spoiled. Use Print Again in the register to print this cheque on the next leaf.";
  }
  // The leaf a batch run waits to print is taken too, though nothing is
  // recorded on it yet.
  if (leafHeldForBatch() == number) {
    return "Leaf " + number + " is waiting to be printed for the batch.";
  }
  // The form's own id is passed so that a loaded cheque is not reported as using its own leaf.
  const ChequeRecord* usedBy = leafUsedBy(books_, records_, templateText(activeTemplate(), "id"),
                                          number, currentCheque_.id.value_or(""));
  if (!usedBy) return std::nullopt;
  return leafUsedNotice(number, *usedBy);
}

// An id that matches no usable book gives an empty audit.
std::vector<AuditedLeaf> AppState::leafAudit(std::string_view bookId) const {
  for (const ChequeBook& book : books_) {
    if (book.usable() && book.id == bookId) return auditLeaves(book, records_);
  }
  return {};
}

// {books: [...] of the active template, openBook, reminder, problem}.
Json AppState::chequeBooksJson() const {
  const std::string templateId = templateText(activeTemplate(), "id");
  if (booksJson_ && booksJson_->recordsVersion == recordsVersion_ &&
      booksJson_->booksVersion == booksVersion_ && booksJson_->templateId == templateId) {
    return booksJson_->books;
  }
  const ChequeBook* open = openBook(books_, templateId);
  Json books = Json::array();
  Json openJson = nullptr;
  Json reminder = nullptr;
  for (const ChequeBook& book : books_) {
    if (!book.usable() || book.templateId != templateId) continue;
    const LeafCount count = countLeaves(book, records_);
    Json entry = bookJson(book, count, &book == open);
    if (&book == open) {
      openJson = entry;
      // The reminder comes only from the open book, never from the others listed.
      if (count.runningOut) reminder = leavesLeftText(count.left);
    }
    books.push_back(std::move(entry));
  }
  Json result{{"books", std::move(books)},
              {"openBook", std::move(openJson)},
              {"reminder", std::move(reminder)},
              {"problem", booksUnreadable_ ? Json("The stored cheque books could not be read; "
                                                  "they stay stored as they are.")
                                           : Json(nullptr)}};
  // The cached problem text cannot go stale, because booksUnreadable_ is set only in
  // loadChequeBooks, which also bumps booksVersion_.
  booksJson_ = CachedBooks{recordsVersion_, booksVersion_, templateId, result};
  return result;
}

}  // namespace ledrimo
