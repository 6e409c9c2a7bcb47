// Runtime errors: the numbered message table (1-118), the one funnel that raises them (the first
// error wins and every loop unwinds while it is set), the framed report, the error-handler page,
// and the bodies of seterrhandler, gberrno and gberror$.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct InterpState;
constexpr int kErrorCount = 118;

// Error numbers the interpreter raises by name.
enum ErrorNumber : int {
  kErrParens = 1, kErrNoExpression = 2, kErrUnknownIdentifier = 3, kErrNotNumber = 4,
  kErrLabelTableFull = 5, kErrDuplicateLabel = 6, kErrUndefinedLabel = 7, kErrThenExpected = 8,
  kErrToExpected = 9, kErrTooManyFor = 10, kErrNextWithoutFor = 11, kErrTooManyCalls = 12,
  kErrReturnWithoutGosub = 13,
  kErrVariableNotFound = 14, kErrStringExpected = 15, kErrOpenParenExpected = 16,
  kErrCloseParenExpected = 17, kErrRedeclaration = 18, kErrCommaExpected = 19, kErrBounds = 20,
  kErrDimSize = 21, kErrFormObject = 23, kErrWorkspaceRange = 25, kErrSyntax = 28,
  kErrStringVarExpected = 29, kErrFieldNotFound = 30, kErrFileWrite = 32, kErrDbError = 33,
  kErrRecordSetNotClosed = 34, kErrRecsetNotOpen = 36,
  kErrUnsupportedFunction = 37, kErrWendExpected = 38, kErrNextExpected = 39,
  kErrEndifExpected = 40, kErrMethodNotFound = 41, kErrRecordSetNotOpen = 43,
  kErrInfiniteLoop = 44, kErrEqualsExpected = 45, kErrIfMismatch = 48, kErrTooManyIfs = 49,
  kErrLibLoad = 51, kErrFileNotOpen = 52, kErrEndsubExpected = 55, kErrTooManyVariables = 56,
  kErrParamCount = 57, kErrArrayExpected = 58, kErrNumericExpected = 60, kErrBraceExpected = 64,
  kErrCloseBraceExpected = 65,
  kErrSubNotClosed = 66, kErrLiteralTooLong = 68, kErrNoMemory = 69, kErrLoopNotClosed = 70,
  kErrWhileWend = 71, kErrCallMissing = 73, kErrFunctionsAssigned = 74, kErrEventNotSub = 75,
  kErrTooManyFiles = 76, kErrTooManyParsers = 77, kErrTooManyLibs = 78,
  kErrInvalidHandle = 80, kErrIndexRange = 82, kErrDimsMismatch = 83, kErrFieldsReadonly = 85,
  kErrStringToNumeric = 87, kErrStringOperator = 88, kErrDivideByZero = 91,
  kErrStackOverflow = 92, kErrStringName = 95, kErrLutOpen = 97, kErrGridOpen = 98, kErrUnsupportedVersion = 100, kErrEofReached = 101,
  kErrUnexpectedBreak = 102, kErrStringByRef = 103, kErrVariableExpected = 105, kErrTypeExpected = 108, kErrTooManyDims = 110,
  kErrTypeMismatch = 109, kErrImageVersion = 111, kErrUnexpectedEndsub = 113, kErrKeywordName = 114,
  kErrGlobalInThread = 115, kErrInvalidCommand = 116, kErrUnknownOperator = 117,
  kErrEolExpected = 118,
};

// The table text of n ("" for 0 and numbers outside 1..118).
std::string_view ErrorText(int n);

// Raises error n with its table text: the message buffer is emptied and the token text becomes
// the table text plus "\r\n". Does nothing when an error is already pending.
void RaiseError(InterpState& st, int n);
// RaiseError, then 0: the result of a reader that stops at the error.
inline int Fail(InterpState& st, int n) {
  RaiseError(st, n);
  return 0;
}
// Raises error n with the message `message - detail` (cut at 255 characters).
void RaiseErrorDetail(InterpState& st, std::string_view message, std::string_view detail, int n);

// seterrhandler(page$): clears the handler, then sets it to "!page" when the bundle has that page.
// Returns 1.
int SetErrorHandler(AppContext& c, std::string_view page);

} // namespace yorv::script
