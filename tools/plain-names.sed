# Plain names for the generation core, the CLI and the shared framework: old name -> new.
# Apply from the repository's root to a branch written against the old names:
#   git ls-files -z src apps tests bench | xargs -0 sed -i -f tools/plain-names.sed
# then move the renamed class files (the list at the end) and clang-format what changed.
# Window classes, objectNames, stored keys and file formats keep their names: every line is
# either a name that never stands inside a string, or bound to a C++ context (. :: bool).
#
# GenDB, FullRun, UpdateFiles, ScriptRunner: the window's commands
s/\bsbCopyClick\b/run/g
s/\bsbPlanClick\b/plan/g
s/\bsbActiveAllTriggerClick\b/enableAllTriggers/g
s/\bsbNoActiveAllTriggerClick\b/disableAllTriggers/g
s/\bsbActiveAllIndexClick\b/enableAllIndexes/g
s/\bsbNoActiveAllIndexClick\b/disableAllIndexes/g
s/\bsbCreateGeneratorClick\b/createGenerators/g
s/\bsbDeleteGeneratClick\b/deleteGenerators/g
s/\bsbAlterGeneratClick\b/updateGenerators/g
s/\bsbExecScriptsClick\b/runScript/g
s/\bsbExecAllScriptsClick\b/runAllScripts/g
s/\bsbSynhronizeScrClick\b/synchroniseScripts/g
s/\bsbCreateFUpdateClick\b/writeUpdateFile/g
s/\bsbCreateFileUpdatesClick\b/writeUpdateFiles/g
s/\bsbImportTableClick\b/importUpdateFile/g
s/\bsbImportAllTableClick\b/importUpdateFiles/g
# GenDB and the catalogue
s/\bRefreshLabels\b/refreshLabels/g
s/\bMoveTableUp\b/moveTableUp/g
s/\bMoveTableDown\b/moveTableDown/g
s/\bSetUsedFlagAll\b/setUsedFlagAll/g
s/\bCopyFlagToUsed\b/copyFlagToUsed/g
s/\bSetColumnFlagAll\b/setColumnFlagAll/g
s/\bSyncTableNames\b/syncTableNames/g
s/\bSaveCheckState\b/saveCheckState/g
s/\bLoadCheckState\b/loadCheckState/g
# The run's phases and its services
s/\bProjectIni\b/prepareRun/g
s/\bCopyInf\b/copyTables/g
s/\bProjectDone\b/finishRun/g
s/\bRecoverRecipient\b/recoverRecipient/g
s/\bResetRun\b/resetRun/g
s/\bConnectSource\b/connectSource/g
s/\bConnectRecipient\b/connectRecipient/g
s/\bDisconnectRecipient\b/disconnectRecipient/g
s/\bDisconnectSource\b/disconnectSource/g
s/\bLogError\b/logError/g
# Schema steps on the connected new database
s/\bExecStatement\b/executeStatement/g
s/\bMaxKeyValue\b/maxKeyValue/g
s/\bSwitchTrigger\b/switchTrigger/g
s/\bEnableTriggers\b/switchTriggersOn/g
s/\bDisableTriggers\b/switchTriggersOff/g
s/\bSwitchIndex\b/switchIndex/g
s/\bEnableIndexes\b/switchIndexesOn/g
s/\bDisableIndexes\b/switchIndexesOff/g
s/\bDropForeignKeys\b/dropForeignKeys/g
s/\bRestoreForeignKeys\b/restoreForeignKeys/g
s/\bCreateGenerators\b/createCatalogueGenerators/g
s/\bDeleteGenerators\b/dropCatalogueGenerators/g
s/\bUpdateGenerators\b/updateCatalogueGenerators/g
s/\bGenerateKeyTrigger\b/createKeyTriggers/g
s/\bGenerateLogTriggers\b/createLogTriggers/g
# Scripts
s/\bSelectScripts\b/selectScripts/g
s/\bRunSelectedScripts\b/executeSelectedScripts/g
s/\bRunScript\b/executeCurrentScript/g
s/\bRemoveComments\b/removeComments/g
s/\bSyncScripts\b/synchroniseScripts/g
# Update files (ExportTable is also a struct of framework/ui: bound to its calls)
s/\bOpenRecipientTable\b/openRecipientTable/g
s/\([.>]\)ExportTable(/\1exportTable(/g
s/\b\(bool\|void\) ExportTable(/\1 exportTable(/g
s/\([ (=!]\)ExportTable(table)/\1exportTable(table)/g
s/\bGenDB::ExportTable\b/GenDB::exportTable/g
s/\bUpdateFiles::ExportTable\b/UpdateFiles::exportTable/g
s/\bPrepareImport\b/prepareImport/g
s/\bImportTable\b/importTable/g
s/\bBindUpdater\b/bindUpdater/g
s/\bFinishImport\b/finishImport/g
# The single table copy
s/\bCopyByNumber\b/copyByNumber/g
s/\bCopyByName\b/copyByName/g
# The row inserter of the imports (was TRUpdater)
s/\bTRUpdater\b/RowInserter/g
s/\bInsertRecord\b/insertRecord/g
s/\bBuildInsert\b/buildInsert/g
s/\bQueueRecord\b/queueRecord/g
s/\bFlush\b/flush/g
# The generation options: the fields get plain names; their component names stay as the
# check boxes' objectNames and store keys, which stand in quotes and are left alone.
s/\([.:]\)cbLock_Transact\b/\1disableTriggers/g
s/\([.:]\)cbLock_Index\b/\1disableIndexes/g
s/\([.:]\)cbDelForinKey\b/\1deleteForeignKeys/g
s/\([.:]\)cbDelPrimaryKey\b/\1deletePrimaryKeys/g
s/\([.:]\)cbRunScriptBeforeCopy\b/\1runScriptsBeforeCopy/g
s/\([.:]\)cbRunScript\b/\1runScripts/g
s/\([.:]\)cbGenerateLogIzm\b/\1generateChangeLog/g
s/\([.:]\)cbGenTriggerFillKey\b/\1generateKeyTriggers/g
s/\([.:]\)cmClearTables_Import\b/\1clearTablesOnImport/g
s/\([.:]\)cnSinhronizeScript\b/\1synchroniseScript/g
s/\([.:]\)cbForcedWrites\b/\1forcedWrites/g
s/\([.:]\)cbCarryGenerators\b/\1carryGenerators/g
s/return cbDelForinKey || cbDelPrimaryKey;/return deleteForeignKeys || deletePrimaryKeys;/
s/^\(  bool \)cbLock_Transact\b/\1disableTriggers/
s/^\(  bool \)cbLock_Index\b/\1disableIndexes/
s/^\(  bool \)cbDelForinKey\b/\1deleteForeignKeys/
s/^\(  bool \)cbDelPrimaryKey\b/\1deletePrimaryKeys/
s/^\(  bool \)cbRunScriptBeforeCopy\b/\1runScriptsBeforeCopy/
s/^\(  bool \)cbRunScript\b/\1runScripts/
s/^\(  bool \)cbGenerateLogIzm\b/\1generateChangeLog/
s/^\(  bool \)cbGenTriggerFillKey\b/\1generateKeyTriggers/
s/^\(  bool \)cmClearTables_Import\b/\1clearTablesOnImport/
s/^\(  bool \)cnSinhronizeScript\b/\1synchroniseScript/
s/^\(  bool \)cbForcedWrites\b/\1forcedWrites/
s/^\(  bool \)cbCarryGenerators\b/\1carryGenerators/
# Core classes of the shared framework and the designer (their files move with them)
s/\bTPlacemant_DB\b/PlacementStore/g
s/\bTSaveDBGridEh\b/GridStateStore/g
s/\bTErrorDB\b/ErrorCatalogue/g
s/\bTMessageDB\b/ErrorMessage/g
s/\bTOrderSQLDataSet\b/QueryOrder/g
s/\bTSystem_Sets\b/SystemSettings/g
s/\bTUser_Sets\b/UserSettings/g
s/\bTSecurity\b/UserRights/g
s/\bTdmSetup\b/SetupProjects/g
# The record inserter of UpdateFiles (was the component ruRecipient)
s/\bruRecipient_\b/inserter_/g
s/\bruRecipient\b/inserter/g
# The single table copy's fields (the window's edits keep their names and objectNames)
s/\bfields\.edAlias\b/fields.alias/g
s/\bfields\.feSource\b/fields.sourceDatabase/g
s/\bfields\.edSource\b/fields.sourceTable/g
s/\bfields\.feRecipient\b/fields.recipientDatabase/g
s/\bfields\.edRecipient\b/fields.recipientTable/g
s/^\(  std::string \)edAlias;/\1alias;/
s/^\(  std::string \)feSource;/\1sourceDatabase;/
s/^\(  std::string \)edSource;/\1sourceTable;/
s/^\(  std::string \)feRecipient;/\1recipientDatabase;/
s/^\(  std::string \)edRecipient;/\1recipientTable;/
#
# Files that move with their classes (git mv, .h and .cpp where both exist):
#   src/framework/TPlacemant_DB     -> src/framework/PlacementStore
#   src/framework/TSaveDBGridEh     -> src/framework/GridStateStore
#   src/framework/TErrorDB          -> src/framework/ErrorCatalogue
#   src/framework/TMessageDB        -> src/framework/ErrorMessage
#   src/framework/TOrderSQLDataSet  -> src/framework/QueryOrder
#   src/framework/TSystem_Sets      -> src/framework/SystemSettings
#   src/framework/TUser_Sets        -> src/framework/UserSettings
#   src/framework/TSecurity         -> src/framework/UserRights
#   src/designer/TdmSetup           -> src/designer/SetupProjects
#   src/generation/TRUpdater        -> src/generation/RowInserter
# By hand after sed: in apps/klonar-cli/commands the GenDB parameter `window` is `gen`, the
# CopyTable object `copy`.
s/\bDropLoadKeys\b/dropLoadKeys/g
s/\bRestoreLoadKeys\b/restoreLoadKeys/g
