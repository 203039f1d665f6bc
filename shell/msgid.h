// Names of the messages the game reads from the message table (sMsg), so that code says
// sMsg[msg::Trophies] rather than sMsg[269]. The values are the indices of data/lang/<code>.txt;
// tests/data/test_msgid.cpp checks them against the table the data generator builds.
// A "First..." name starts a run of messages that the code reads by offset.
#pragma once

namespace msg {

enum : int {
  // Bonus words, select screen and quest info panel
  Combo = 0,
  Double = 1,
  Fast = 2,
  Board = 3,
  GameType = 4,
  BestTime = 5,
  HighScore = 6,
  Play = 11,
  Back = 12,
  Classic = 7,  // game type names
  FreeCells = 8,
  GoldenPair = 9,
  MakeTen = 10,
  Search = 106,
  Memory = 180,
  Menu = 16,
  Wins = 17,
  Losses = 18,
  TileSet = 19,

  // In-game menu
  MenuTitleScreen = 20,
  MenuChooseBoard = 21,
  MenuOptions = 22,
  MenuTileSet = 23,
  MenuHelp = 24,
  MenuResume = 25,
  MenuBackToMap = 52,

  // Title menu
  TitlePlay = 26,
  TitleOptions = 27,
  TitleQuit = 28,
  TitleQuest = 29,
  TitleArcade = 30,
  TitleBlitz = 57,
  BlitzJade = 100,
  BlitzRuby = 101,
  BlitzPearl = 102,

  // Warnings: a title and two lines each
  TileNotFree = 31,
  TileCovered1 = 32,
  TileCovered2 = 33,
  NeedsFreeSide1 = 34,
  NeedsFreeSide2 = 35,
  NotTen = 36,
  NotTen1 = 37,
  NotTen2 = 38,
  NoMatch = 39,
  NoMatch1 = 40,
  NoMatch2 = 41,

  // Board status, banners and button hints
  Pairs = 42,
  PairsLeft = 43,
  Score = 44,
  WellDone = 45,
  Points = 46,
  TimesUp = 47,
  FirstButtonHint = 48,  // undo, show a pair, shuffle, restart
  HintUndo = 48,
  HintShowPair = 49,
  HintShuffle = 50,
  HintRestart = 51,

  // Board summary
  TimeLeft = 53,
  FastPairs = 54,
  Total = 55,
  Ok = 56,
  DoublePairs = 61,
  NewHighScore = 66,
  NewBestTime = 67,
  NewHighScoreAndTime = 68,

  // Title plate, quest panel, options
  PlayerLabel = 58,
  ChangePlayer = 59,
  NoPlayer = 60,
  Exit = 62,
  MusicVolume = 63,
  EffectsVolume = 64,
  FullScreen = 65,
  DimBlocked = 370,
  Locked = 103,

  // Quest dialogue
  FirstQuestLine = 107,  // the guide's lines along the road
  TryAgain = 104,
  OnWeGo = 105,
  TempleFound = 179,
  FirstBoardName = 185,  // board 1, then one per board
  TreasureHunt = 264,
  TempleBoard = 265,

  // Trophies
  FirstTrophyName = 235,
  FirstTrophyHint = 249,
  TenBonusPairs = 251,
  TrophyBanner = 263,
  Trophies = 269,
  FiveFastPairs = 353,
  NewTrophy = 354,

  // Background choice
  ChooseBackground = 270,
  Background = 355,

  // Chamber of Rings and finale
  RoundChamber = 266,
  OneGreatSeal = 267,
  RingsCrumble = 268,
  ChamberDoor = 271,
  TabletCarvings = 272,
  HereGoes = 273,
  FirstCreditRole = 274,  // role, then name, in pairs
  FirstCreditName = 275,
  FirstClosingCredit = 314,  // the rows after the pairs, one message each
  RingsRebuilt = 334,
  ThreeMonthsLater = 335,
  ComeIn = 336,
  CityTalks = 337,
  MonksPuzzles = 338,
  ChoseYou = 339,
  SunkenPalace = 340,
  Splendid = 341,
  ToBeContinued = 343,

  // Quest introduction
  IntroCity = 344,
  YouSentForMe = 345,
  StoneRubbing = 346,
  OldChronicles = 347,
  MonksHidSecrets = 348,
  WhoeverReaches = 349,
  PackTonight = 350,
  ShipSailsAtDawn = 351,
  SkipIntro = 352,

  // Quest finished
  QuestFinished = 356,
  FoundAllTemples = 357,
  PlayQuestAgain = 358,
  FromTheBeginning = 359,

  // Dialogs and players
  Yes = 360,
  No = 361,
  ChoosePlayer = 362,
  New = 363,
  Delete = 364,
  Cancel = 365,
  TypeYourName = 366,
  DeletePlayer = 367,
  ProgressLost = 368,
  ReallyDelete = 369,
  BlitzClosed = 371,
  FinishQuestToOpen = 372,
  AllBlitzChallenges = 373,
  NoMoreMoves = 387,
  ShuffleOrRestart = 388,
  NoShuffleCanHelp = 389,

  // Notices of start-up and of the saves (the system's box)
  SettingsKeptElsewhere = 390,
  KeptInThisFolder = 391,
  NoUserDataFolder = 392,
  HomeNotSet = 393,
  HomeNotAFullPath = 394,
  FolderNotLocked = 395,
  RunsWithoutTheLock = 396,
  AlreadyRunning = 397,
  CloseItFirst = 398,
  FilesNotSaved = 399,
  ChangesNotStored = 400,
  CannotBeWritten = 401,
  FileInItsPlace = 402,
  FileInThePlaceOf = 403,
  NoFolderNamed = 404,
  UserDataPathTooLong = 405,
  DataFileDamaged = 406,
  ReinstallTheGame = 407,
  FilesNotUsed = 408,
  ContentsDamaged = 409,
  KeptAs = 410,
  NotPutAside = 411,
  NotSavedWhileRunning = 412,
  GoesOnWithDefaults = 413,
  SavedWithAFailedFile = 414,
  // The end summary of a board whose outcome could not be saved
  BoardNotSaved = 415,
  // A committed set of save files that start-up could not finish yet, and why each file waits
  SetNotFinished = 416,
  FolderNotThere = 417,
  CopyNotThere = 418,
  CopyNotUsed = 419,
  // What is found where the data archive belongs, when it does not serve
  DataFileMissing = 420,
  DataFileIsAFolder = 421,
  DataFileUnreadable = 422,
  FolderNotEntered = 423,
  ReinstallOrAskTheAdministrator = 424,
  // The system's commonest reasons a file cannot be written or read, in the player's words
  NoSpaceLeft = 425,
  PermissionDenied = 426,
  ReadOnlyFileSystem = 427,
  QuotaExceeded = 428,
  InputOutputError = 429,
  NoSuchFile = 430,
  // A symbolic link where the settings folder's lock file belongs
  LinkInPlaceOfLock = 431,
  // Files of a committed set whose new bytes can never be put in place (their copy gone or not the
  // game's): what becomes of them
  SetNeverFinished = 432,
  // The end summary of a board whose records or profile are not saved while the game runs (their
  // file held)
  ProfileNotSavedWhileRunning = 433,
  RecordsNotSavedWhileRunning = 434,
  RecordsAndProfileNotSavedWhileRunning = 435,

  // Help pages
  Next = 69,
  GotIt = 70,
  TutMemoryPairs = 71,
  TutMemoryCandle = 72,
  TutClearBoard = 73,
  TutClickTwo = 74,
  TutSameFaces = 75,
  TutSeasonsFlowers = 76,
  TutTheseTwo = 77,
  TutFreeTile1 = 78,
  TutFreeTile2 = 79,
  Free = 80,
  Blocked = 81,
  Undo = 82,
  Hint = 83,
  Shuffle = 84,
  Restart = 85,
  TutButtons1 = 86,
  TutButtons2 = 87,
  TutCandle1 = 88,
  TutCandle2 = 89,
  TutCells1 = 90,
  TutCells2 = 91,
  TutCells3 = 92,
  TutCells4 = 93,
  TutMakeTen1 = 94,
  TutMakeTen2 = 95,
  TutGolden1 = 96,
  TutGolden2 = 97,
  TutBlitz1 = 98,
  TutBlitz2 = 99,
  TutSearch1 = 181,
  TutSearch2 = 182,
  TutSearch3 = 183,
  TutSearch4 = 184,
};

}  // namespace msg
