// The game record: the stones on the board (BoardGrid), the move tree in its
// fixed node pool, and every operation that walks or edits the record while
// keeping BoardGrid in step with CurrentNode. No heap: all storage is static.
// User-interface thread only, but for the VCF worker reading LastColor and
// BoardSize while the user-interface thread waits.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------

constexpr std::int32_t NodePoolSize = 1024; // element 0 is the root
constexpr std::int32_t MaxChildren = 15;
static_assert(NodePoolSize == 1024, "records hold 1023 nodes besides the root");

// ---------------------------------------------------------------------------
// The move tree
// ---------------------------------------------------------------------------

// One move, a pass (row = col = -1) or the root. A free node of the pool has
// every field 0; a node in use always has colour 1 or 2.
struct MoveNode {
  std::uint32_t flags;         // bits 0-1 colour, 2-15 zero, 16-31 BranchLabel (0 = none)
  std::int32_t moveNumber;     // 0 for the root; parent's moveNumber + 1
  std::int32_t row;            // -1 for the root and a pass
  std::int32_t col;            // -1 for the root and a pass
  MoveNode* parent;            // null for the root only
  MoveNode* children[MaxChildren];  // packed from slot 0; slot 0 is the main line
};

extern MoveNode NodePool[NodePoolSize];

// ---------------------------------------------------------------------------
// The settings record
// ---------------------------------------------------------------------------

// The save writers are a constant table of the record files (files/formats.h).
struct SettingsRecord {
  WCHAR base36Wide[37];           // "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", for the reader
  char base36Narrow[37];          // the same, for the writer
  std::int32_t showMoveNumbers;   // draw move numbers on the path
  std::int32_t showNextMarks;     // draw next-move marks
  MoveNode* currentNode;          // the node whose position is on the board
};

extern SettingsRecord Settings;

// The board's size is the engine's BoardSize (engine/board.h).
inline std::int32_t& ShowMoveNumbers = Settings.showMoveNumbers;
inline std::int32_t& ShowNextMarks = Settings.showNextMarks;

// Display flags are written only through these.
void SetShowMoveNumbers(std::int32_t value);
void SetShowNextMarks(std::int32_t value);
void ToggleShowNextMarks();
void RestoreShowFlags();  // ShowMoveNumbers := 1, then ShowNextMarks := 1

// The program's tag, "GRIDLET1.10": window class name, native file header,
// SGF application value. The shell rebuilds it from the string table at
// start-up; core users (tools, tests) find it ready.
extern WCHAR AppTag[16];

// ---------------------------------------------------------------------------
// Board grid and points
// ---------------------------------------------------------------------------

// 19 x 19 cells, row stride 19; only the BoardSize square is used. Holds the
// stones of the path from the root to CurrentNode and the setup stones.
extern std::int32_t BoardGrid[MaxBoardSize * MaxBoardSize];

std::int32_t CellAt(std::int32_t row, std::int32_t col);
void SetCell(std::uint32_t colour, std::int32_t row, std::int32_t col);  // keeps colour & 3
void ClearGrid();
std::int32_t IsOffBoard(std::int32_t row, std::int32_t col);
// PointIndex values: ToPointIndex and SplitPointIndex (engine/board.h).
// Board notation of a PointIndex: the column letter from A, the row number
// from 1 at the top ("H8"), into buffer (at least PointNameSize characters).
constexpr std::int32_t PointNameSize = 4;
WCHAR* FormatPointName(std::int32_t point, WCHAR* buffer);

// ---------------------------------------------------------------------------
// Move tree: queries
// ---------------------------------------------------------------------------

MoveNode* GetCurrentNode();
std::int32_t GetLastColor();
std::int32_t GetNextMoveNumber();
WCHAR CurrentLabel();
MoveNode* ChildAt(std::int32_t slot);
MoveNode* FirstChild();
MoveNode* RootNode();
std::int32_t IsAtRoot();
std::int32_t HasNoChild();
std::int32_t IsPassNode();
std::int32_t ChildCount();
std::int32_t ChildSlotOf();
MoveNode* FindOnPath(std::int32_t row, std::int32_t col);
WCHAR LabelOf(const MoveNode* node);
std::int32_t IsRootNode(const MoveNode* node);
std::int32_t ChildCountOf(const MoveNode* node);
WCHAR NextLetterLabel();
WCHAR NextDigitLabel();

// Walking by reference; CurrentNode is not touched.
MoveNode* ParentStep(MoveNode** node);
MoveNode* MainLineNext(MoveNode** node);

// ---------------------------------------------------------------------------
// Move tree: changes
// ---------------------------------------------------------------------------

void SetLastColor(std::int32_t colour);
void SetCurrentLabel(WCHAR label);
void SetLabelOf(MoveNode* node, WCHAR label);
void SetCurrentNode(MoveNode* node);
MoveNode* GoToParent();
MoveNode* GoToFirstChild();
MoveNode* GoToChildAt(std::int32_t row, std::int32_t col);
void ResetTree();
MoveNode* AllocateNode();
MoveNode* AddChild(std::int32_t row, std::int32_t col);
MoveNode* AddPass();
MoveNode* AddLabel(std::int32_t letter, std::int32_t row, std::int32_t col);
MoveNode* RemoveLabelAt(std::int32_t row, std::int32_t col);
void ShiftLetterLabelsDown(WCHAR removed);
void ShiftDigitLabelsDown(WCHAR removed);
void PromoteChild(std::int32_t slot);
void RotateChildren();
MoveNode* DeleteLeaf();
void DeleteDescendants();
typedef std::int32_t (*VisitFunction)();
void WalkPreorder(VisitFunction visit);

// ---------------------------------------------------------------------------
// A copy of the whole record
// ---------------------------------------------------------------------------

// The pool, the board and the current-node state, byte for byte. The nodes
// point into NodePool, so a copy put back is the very same record. Taken
// before an open that may fail and put back when it does.
struct RecordSnapshot {
  MoveNode pool[NodePoolSize];
  std::int32_t grid[MaxBoardSize * MaxBoardSize];
  MoveNode* currentNode;
  std::int32_t lastColor;  // may differ from the current node's (PuzzleMode)
  std::int32_t nextMoveNumber;
};

void TakeRecordSnapshot(RecordSnapshot* copy);
void RestoreRecordSnapshot(const RecordSnapshot* copy);

// ---------------------------------------------------------------------------
// Record navigation and editing (BoardGrid kept in step)
// ---------------------------------------------------------------------------

std::int32_t StepBack();
std::int32_t StepForward();
std::int32_t StepBackToBranch();
std::int32_t StepForwardToBranch();
std::int32_t RewindToMoveNumber(std::int32_t moveNumber);
std::int32_t RewindToRoot();
std::int32_t ForwardToEnd();
std::int32_t StepForwardIfOnPath(std::int32_t row, std::int32_t col);
std::int32_t FollowChildAt(std::int32_t row, std::int32_t col);
std::int32_t PlayMove(std::int32_t row, std::int32_t col);
// kind 1 black setup stone, 2 white setup stone, 4 digit label, 8 letter label
std::int32_t PlaceSetupOrLabel(std::int32_t kind, std::int32_t row, std::int32_t col);
std::int32_t TakeBackMove();
std::int32_t RemoveAt(std::int32_t row, std::int32_t col);
void TakeBackToBranch();
void NewRecord();
void JumpToNode(MoveNode* node);
