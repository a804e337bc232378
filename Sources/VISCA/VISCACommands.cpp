// Templates of every VISCA message. Argument positions hold 00; VISCAArgSlot
// says which argument goes where.
#include "VISCACommands.h"

#include <cstring>

namespace {
const unsigned char Com_Power_On[] = {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF};
const unsigned char Com_Power_Off[] = {0x81, 0x01, 0x04, 0x00, 0x03, 0xFF};
const unsigned char Com_Zoom_Stop[] = {0x81, 0x01, 0x04, 0x07, 0x00, 0xFF};
const unsigned char Com_Zoom_Tele[] = {0x81, 0x01, 0x04, 0x07, 0x20, 0xFF};
const VISCAArgSlot Slots_Com_Zoom_Tele[] = {{4, 1, ARG_SPEED_ADD}};
const unsigned char Com_Zoom_Wide[] = {0x81, 0x01, 0x04, 0x07, 0x30, 0xFF};
const VISCAArgSlot Slots_Com_Zoom_Wide[] = {{4, 1, ARG_SPEED_ADD}};
const unsigned char Com_DZoom_On[] = {0x81, 0x01, 0x04, 0x06, 0x02, 0xFF};
const unsigned char Com_DZoom_Off[] = {0x81, 0x01, 0x04, 0x06, 0x03, 0xFF};
const unsigned char Com_Focus_Stop[] = {0x81, 0x01, 0x04, 0x08, 0x00, 0xFF};
const unsigned char Com_Focus_Far[] = {0x81, 0x01, 0x04, 0x08, 0x20, 0xFF};
const VISCAArgSlot Slots_Com_Focus_Far[] = {{4, 1, ARG_SPEED_OR}};
const unsigned char Com_Focus_Near[] = {0x81, 0x01, 0x04, 0x08, 0x30, 0xFF};
const VISCAArgSlot Slots_Com_Focus_Near[] = {{4, 1, ARG_SPEED_OR}};
const unsigned char Com_Focus_Auto[] = {0x81, 0x01, 0x04, 0x38, 0x02, 0xFF};
const unsigned char Com_Focus_Manual[] = {0x81, 0x01, 0x04, 0x38, 0x03, 0xFF};
const unsigned char Com_Focus_AutoManual[] = {0x81, 0x01, 0x04, 0x38, 0x22, 0xFF};
const unsigned char Com_Focus_OnePushTrigger[] = {0x81, 0x01, 0x04, 0x18, 0x01, 0xFF};
const unsigned char Com_Focus_Infinity[] = {0x81, 0x01, 0x04, 0x18, 0x02, 0xFF};
const unsigned char Com_Focus_AFSensitivityNormal[] = {0x81, 0x01, 0x04, 0x58, 0x02, 0xFF};
const unsigned char Com_Focus_AFSensitivityLow[] = {0x81, 0x01, 0x04, 0x58, 0x03, 0xFF};
const unsigned char Com_Focus_NomalAF[] = {0x81, 0x01, 0x04, 0x57, 0x00, 0xFF};
const unsigned char Com_Focus_IntervalAF[] = {0x81, 0x01, 0x04, 0x57, 0x01, 0xFF};
const unsigned char Com_Focus_ZoomTriggerAF[] = {0x81, 0x01, 0x04, 0x57, 0x02, 0xFF};
const unsigned char Com_IRCorrection_Standard[] = {0x81, 0x01, 0x04, 0x11, 0x00, 0xFF};
const unsigned char Com_IRCorrection_IRLight[] = {0x81, 0x01, 0x04, 0x11, 0x01, 0xFF};
const unsigned char Com_Initialize_Lens[] = {0x81, 0x01, 0x04, 0x19, 0x01, 0xFF};
const unsigned char Com_Initialize_Camera[] = {0x81, 0x01, 0x04, 0x19, 0x03, 0xFF};
const unsigned char Com_WB_Auto[] = {0x81, 0x01, 0x04, 0x35, 0x00, 0xFF};
const unsigned char Com_WB_Indoor[] = {0x81, 0x01, 0x04, 0x35, 0x01, 0xFF};
const unsigned char Com_WB_Outdoor[] = {0x81, 0x01, 0x04, 0x35, 0x02, 0xFF};
const unsigned char Com_WB_OnePushWB[] = {0x81, 0x01, 0x04, 0x35, 0x03, 0xFF};
const unsigned char Com_WB_ATW[] = {0x81, 0x01, 0x04, 0x35, 0x04, 0xFF};
const unsigned char Com_WB_Manual[] = {0x81, 0x01, 0x04, 0x35, 0x05, 0xFF};
const unsigned char Com_WB_OnePushTrigger[] = {0x81, 0x01, 0x04, 0x10, 0x05, 0xFF};
const unsigned char Com_WB_OutdoorAuto[] = {0x81, 0x01, 0x04, 0x35, 0x06, 0xFF};
const unsigned char Com_WB_SodiumLampAuto[] = {0x81, 0x01, 0x04, 0x35, 0x07, 0xFF};
const unsigned char Com_WB_SodiumLamp[] = {0x81, 0x01, 0x04, 0x35, 0x08, 0xFF};
const unsigned char Com_WB_SodiumLampOutdoorAuto[] = {0x81, 0x01, 0x04, 0x35, 0x09, 0xFF};
const unsigned char Com_WB_RGainReset[] = {0x81, 0x01, 0x04, 0x03, 0x00, 0xFF};
const unsigned char Com_WB_RGainUp[] = {0x81, 0x01, 0x04, 0x03, 0x02, 0xFF};
const unsigned char Com_WB_RGainDown[] = {0x81, 0x01, 0x04, 0x03, 0x03, 0xFF};
const unsigned char Com_WB_BGainReset[] = {0x81, 0x01, 0x04, 0x04, 0x00, 0xFF};
const unsigned char Com_WB_BGainUp[] = {0x81, 0x01, 0x04, 0x04, 0x02, 0xFF};
const unsigned char Com_WB_BGainDown[] = {0x81, 0x01, 0x04, 0x04, 0x03, 0xFF};
const unsigned char Com_AE_FullAuto[] = {0x81, 0x01, 0x04, 0x39, 0x00, 0xFF};
const unsigned char Com_AE_Manual[] = {0x81, 0x01, 0x04, 0x39, 0x03, 0xFF};
const unsigned char Com_AE_ShutterPriority[] = {0x81, 0x01, 0x04, 0x39, 0x0A, 0xFF};
const unsigned char Com_AE_IrisPriority[] = {0x81, 0x01, 0x04, 0x39, 0x0B, 0xFF};
const unsigned char Com_AE_Bright[] = {0x81, 0x01, 0x04, 0x39, 0x0D, 0xFF};
const unsigned char Com_AE_Response[] = {0x81, 0x01, 0x04, 0x5D, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_AE_Response[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_AutoSlowShutterOn[] = {0x81, 0x01, 0x04, 0x5A, 0x02, 0xFF};
const unsigned char Com_AutoSlowShutterOff[] = {0x81, 0x01, 0x04, 0x5A, 0x03, 0xFF};
const unsigned char Com_Shutter_Reset[] = {0x81, 0x01, 0x04, 0x0A, 0x00, 0xFF};
const unsigned char Com_Shutter_Up[] = {0x81, 0x01, 0x04, 0x0A, 0x02, 0xFF};
const unsigned char Com_Shutter_Down[] = {0x81, 0x01, 0x04, 0x0A, 0x03, 0xFF};
const unsigned char Com_Iris_Reset[] = {0x81, 0x01, 0x04, 0x0B, 0x00, 0xFF};
const unsigned char Com_Iris_Up[] = {0x81, 0x01, 0x04, 0x0B, 0x02, 0xFF};
const unsigned char Com_Iris_Down[] = {0x81, 0x01, 0x04, 0x0B, 0x03, 0xFF};
const unsigned char Com_Gain_Reset[] = {0x81, 0x01, 0x04, 0x0C, 0x00, 0xFF};
const unsigned char Com_Gain_Up[] = {0x81, 0x01, 0x04, 0x0C, 0x02, 0xFF};
const unsigned char Com_Gain_Down[] = {0x81, 0x01, 0x04, 0x0C, 0x03, 0xFF};
const unsigned char Com_Gain_Limit[] = {0x81, 0x01, 0x04, 0x2C, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Gain_Limit[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_Bright_Reset[] = {0x81, 0x01, 0x04, 0x0D, 0x00, 0xFF};
const unsigned char Com_Bright_Up[] = {0x81, 0x01, 0x04, 0x0D, 0x02, 0xFF};
const unsigned char Com_Bright_Down[] = {0x81, 0x01, 0x04, 0x0D, 0x03, 0xFF};
const unsigned char Com_ExpComp_On[] = {0x81, 0x01, 0x04, 0x3E, 0x02, 0xFF};
const unsigned char Com_ExpComp_Off[] = {0x81, 0x01, 0x04, 0x3E, 0x03, 0xFF};
const unsigned char Com_ExpComp_Reset[] = {0x81, 0x01, 0x04, 0x0E, 0x00, 0xFF};
const unsigned char Com_ExpComp_Up[] = {0x81, 0x01, 0x04, 0x0E, 0x02, 0xFF};
const unsigned char Com_ExpComp_Down[] = {0x81, 0x01, 0x04, 0x0E, 0x03, 0xFF};
const unsigned char Com_Tally_Enable[] = {0x81, 0x01, 0x7E, 0x01, 0x0A, 0x01, 0x05, 0xFF};
const unsigned char Com_Tally_Always_On[] = {0x81, 0x01, 0x7E, 0x01, 0x0A, 0x01, 0x0F, 0xFF};
const unsigned char Com_Tally_Always_Off[] = {0x81, 0x01, 0x7E, 0x01, 0x0A, 0x01, 0x00, 0xFF};
const unsigned char Com_BackLight_On[] = {0x81, 0x01, 0x04, 0x33, 0x02, 0xFF};
const unsigned char Com_BackLight_Off[] = {0x81, 0x01, 0x04, 0x33, 0x03, 0xFF};
const unsigned char Com_SpotAE_On[] = {0x81, 0x01, 0x04, 0x59, 0x02, 0xFF};
const unsigned char Com_SpotAE_Off[] = {0x81, 0x01, 0x04, 0x59, 0x03, 0xFF};
const unsigned char Com_WD_On[] = {0x81, 0x01, 0x04, 0x3D, 0x02, 0xFF};
const unsigned char Com_WD_Off[] = {0x81, 0x01, 0x04, 0x3D, 0x03, 0xFF};
const unsigned char Com_WD_VEOn[] = {0x81, 0x01, 0x04, 0x3D, 0x06, 0xFF};
const unsigned char Com_Aperture_Reset[] = {0x81, 0x01, 0x04, 0x02, 0x00, 0xFF};
const unsigned char Com_Aperture_Up[] = {0x81, 0x01, 0x04, 0x02, 0x02, 0xFF};
const unsigned char Com_Aperture_Down[] = {0x81, 0x01, 0x04, 0x02, 0x03, 0xFF};
const unsigned char Com_HR_On[] = {0x81, 0x01, 0x04, 0x52, 0x02, 0xFF};
const unsigned char Com_HR_Off[] = {0x81, 0x01, 0x04, 0x52, 0x03, 0xFF};
const unsigned char Com_NR[] = {0x81, 0x01, 0x04, 0x53, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_NR[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_GammaMode[] = {0x81, 0x01, 0x04, 0x5B, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_GammaMode[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_GammaOffset[] = {0x81, 0x01, 0x04, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_GammaOffset[] = {{7, 4, ARG_PLAIN}, {8, 5, ARG_PLAIN}, {9, 6, ARG_PLAIN}};
const unsigned char Com_HighSensitivity_On[] = {0x81, 0x01, 0x04, 0x5E, 0x02, 0xFF};
const unsigned char Com_HighSensitivity_Off[] = {0x81, 0x01, 0x04, 0x5E, 0x03, 0xFF};
const unsigned char Com_Freeze_On[] = {0x81, 0x01, 0x14, 0x06, 0x02, 0xFF};
const unsigned char Com_Freeze_Off[] = {0x81, 0x01, 0x14, 0x06, 0x03, 0xFF};
const unsigned char Com_PictureEffect_Off[] = {0x81, 0x01, 0x04, 0x63, 0x00, 0xFF};
const unsigned char Com_PictureEffect_NegArt[] = {0x81, 0x01, 0x04, 0x63, 0x02, 0xFF};
const unsigned char Com_PictureEffect_BnW[] = {0x81, 0x01, 0x04, 0x63, 0x04, 0xFF};
const unsigned char Com_PictureFlip_On[] = {0x81, 0x01, 0x04, 0x66, 0x02, 0xFF};
const unsigned char Com_PictureFlip_Off[] = {0x81, 0x01, 0x04, 0x66, 0x03, 0xFF};
const unsigned char Com_ICR_On[] = {0x81, 0x01, 0x04, 0x01, 0x02, 0xFF};
const unsigned char Com_ICR_Off[] = {0x81, 0x01, 0x04, 0x01, 0x03, 0xFF};
const unsigned char Com_AutoICR_On[] = {0x81, 0x01, 0x04, 0x51, 0x02, 0xFF};
const unsigned char Com_AutoICR_Off[] = {0x81, 0x01, 0x04, 0x51, 0x03, 0xFF};
const unsigned char Com_PresetSpeed[] = {0x81, 0x11, 0x04, 0x08, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PresetSpeed[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_PT_MaxSpeed[] = {0x81, 0x11, 0x04, 0x09, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PT_MaxSpeed[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_Memory_Reset[] = {0x81, 0x01, 0x04, 0x3F, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Memory_Reset[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Memory_Set[] = {0x81, 0x01, 0x04, 0x3F, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Memory_Set[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Memory_Recall[] = {0x81, 0x01, 0x04, 0x3F, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Memory_Recall[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Swing_Reset[] = {0x81, 0x11, 0x04, 0x01, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Swing_Reset[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Swing_Set[] = {0x81, 0x11, 0x04, 0x01, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Swing_Set[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Swing_Recall[] = {0x81, 0x11, 0x04, 0x01, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Swing_Recall[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Pattern_Reset[] = {0x81, 0x11, 0x04, 0x02, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Pattern_Reset[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Pattern_Set[] = {0x81, 0x11, 0x04, 0x02, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Pattern_Set[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Pattern_Recall[] = {0x81, 0x11, 0x04, 0x02, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Pattern_Recall[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Group_Reset[] = {0x81, 0x11, 0x04, 0x03, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Group_Reset[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Group_Set[] = {0x81, 0x11, 0x04, 0x03, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Group_Set[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_Group_Recall[] = {0x81, 0x11, 0x04, 0x03, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Group_Recall[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_ChromaSuppress[] = {0x81, 0x01, 0x04, 0x5F, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ChromaSuppress[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_Display_On[] = {0x81, 0x01, 0x14, 0x05, 0x02, 0xFF};
const unsigned char Com_Display_Off[] = {0x81, 0x01, 0x14, 0x05, 0x03, 0xFF};
const unsigned char Com_Display_Auto[] = {0x81, 0x01, 0x14, 0x05, 0x00, 0xFF};
const unsigned char Com_Mute_On[] = {0x81, 0x01, 0x04, 0x75, 0x02, 0xFF};
const unsigned char Com_Mute_Off[] = {0x81, 0x01, 0x04, 0x75, 0x03, 0xFF};
const unsigned char Com_Mute_OnOff[] = {0x81, 0x01, 0x04, 0x75, 0x10, 0xFF};
const unsigned char Com_SysMenu_On[] = {0x81, 0x01, 0x06, 0x06, 0x02, 0xFF};
const unsigned char Com_SysMenu_Off[] = {0x81, 0x01, 0x06, 0x06, 0x03, 0xFF};
const unsigned char Com_SysMenu_OnOff[] = {0x81, 0x01, 0x06, 0x06, 0x10, 0xFF};
const unsigned char Com_SysMenu_Enter[] = {0x81, 0x01, 0x7E, 0x01, 0x02, 0x00, 0x01, 0xFF};
const unsigned char Com_SysMenu_Exit[] = {0x81, 0x11, 0x06, 0x06, 0x03, 0xFF};
const unsigned char Com_SysMenu_Back[] = {0x81, 0x01, 0x06, 0x06, 0x03, 0xFF};
const unsigned char Com_IRReceive_On[] = {0x81, 0x01, 0x06, 0x08, 0x02, 0xFF};
const unsigned char Com_IRReceive_Off[] = {0x81, 0x01, 0x06, 0x08, 0x03, 0xFF};
const unsigned char Com_IRReceive_OnOff[] = {0x81, 0x01, 0x06, 0x08, 0x10, 0xFF};
const unsigned char Com_PanTiltDrive_Home[] = {0x81, 0x01, 0x06, 0x04, 0xFF};
const unsigned char Com_PanTiltDrive_Reset[] = {0x81, 0x01, 0x06, 0x05, 0xFF};
const unsigned char Com_PanTiltDriveZoom_On[] = {0x81, 0x01, 0x16, 0x00, 0x02, 0xFF};
const unsigned char Com_PanTiltDriveZoom_Off[] = {0x81, 0x01, 0x16, 0x00, 0x03, 0xFF};
const unsigned char Com_AudioInput[] = {0x81, 0x01, 0x14, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_AudioInput[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_AudioLineVol[] = {0x81, 0x01, 0x14, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_AudioLineVol[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_AudioMicVol[] = {0x81, 0x01, 0x14, 0x03, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_AudioMicVol[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_DeFog_On[] = {0x81, 0x01, 0x04, 0x37, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_DeFog_On[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_DeFog_Off[] = {0x81, 0x01, 0x04, 0x37, 0x03, 0x00, 0xFF};
const unsigned char Com_VideoSystem_SET[] = {0x81, 0x01, 0x06, 0x35, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_VideoSystem_SET[] = {{5, 1, ARG_PLAIN}};
const unsigned char Com_InformationDisplay_Auto[] = {0x81, 0x01, 0x7E, 0x01, 0x18, 0x02, 0xFF};
const unsigned char Com_InformationDisplay_Off[] = {0x81, 0x01, 0x7E, 0x01, 0x18, 0x03, 0xFF};
const unsigned char Com_IRReceiveReturn_On[] = {0x81, 0x01, 0x7D, 0x01, 0x03, 0x00, 0x00, 0xFF};
const unsigned char Com_IRReceiveReturn_Off[] = {0x81, 0x01, 0x7D, 0x01, 0x13, 0x00, 0x00, 0xFF};
const unsigned char Com_Power_AutoOff[] = {0x81, 0x01, 0x04, 0x40, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Power_AutoOff[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_Zoom_Direct[] = {0x81, 0x01, 0x04, 0x47, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Zoom_Direct[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_Focus_Direct[] = {0x81, 0x01, 0x04, 0x48, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Focus_Direct[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_Focus_NearLimit[] = {0x81, 0x01, 0x04, 0x28, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Focus_NearLimit[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_Focus_ActiveIntervalTime[] = {0x81, 0x01, 0x04, 0x27, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Focus_ActiveIntervalTime[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_WB_RGainDirect[] = {0x81, 0x01, 0x04, 0x43, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_WB_RGainDirect[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_WB_BGainDirect[] = {0x81, 0x01, 0x04, 0x44, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_WB_BGainDirect[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_Shutter_Direct[] = {0x81, 0x01, 0x04, 0x4A, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Shutter_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_Iris_Direct[] = {0x81, 0x01, 0x04, 0x4B, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Iris_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_Gain_Direct[] = {0x81, 0x01, 0x04, 0x4C, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Gain_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_Bright_Direct[] = {0x81, 0x01, 0x04, 0x4D, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Bright_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_ExpComp_Direct[] = {0x81, 0x01, 0x04, 0x4E, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ExpComp_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_SpotAE_Direct[] = {0x81, 0x01, 0x04, 0x29, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_SpotAE_Direct[] = {
    {4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_Aperture_Direct[] = {0x81, 0x01, 0x04, 0x42, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Aperture_Direct[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_AutoICR_Threshold[] = {0x81, 0x01, 0x04, 0x21, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_AutoICR_Threshold[] = {{6, 1, ARG_PLAIN}, {7, 2, ARG_PLAIN}};
const unsigned char Com_IDWrite[] = {0x81, 0x01, 0x04, 0x22, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_IDWrite[] = {{4, 1, ARG_PLAIN}, {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN}, {7, 4, ARG_PLAIN}};
const unsigned char Com_ColorGain_Direct[] = {0x81, 0x01, 0x04, 0x49, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ColorGain_Direct[] = {{7, 1, ARG_PLAIN}};
const unsigned char Com_ColorHue_Direct[] = {0x81, 0x01, 0x04, 0x4F, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ColorHue_Direct[] = {{7, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_Up[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x03, 0x01, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_Up[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_Down[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x03, 0x02, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_Down[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_Left[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x01, 0x03, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_Left[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_Right[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x02, 0x03, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_Right[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_UpLeft[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x01, 0x01, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_UpLeft[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_UpRight[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x02, 0x01, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_UpRight[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_DownLeft[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x01, 0x02, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_DownLeft[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_DownRight[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x02, 0x02, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_DownRight[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_Stop[] = {0x81, 0x01, 0x06, 0x01, 0x00, 0x00, 0x03, 0x03, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_Stop[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_Up[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x03, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_Up[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_Down[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x03, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_Down[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_Left[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x01, 0x03, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_Left[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_Right[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_Right[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_UpLeft[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_UpLeft[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_UpRight[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_UpRight[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_DownLeft[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x01, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_DownLeft[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_DownRight[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_DownRight[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDrive_Stop[] = {0x81, 0x01, 0x16, 0x01, 0x00, 0x00, 0x03, 0x03, 0x00,
                                                   0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const VISCAArgSlot Slots_Com_PanTiltZoomDrive_Stop[] = {{4, 9, ARG_PLAIN}, {5, 10, ARG_PLAIN}, {8, 1, ARG_PLAIN}};
const unsigned char Com_ZoomFocus[] = {0x81, 0x01, 0x04, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ZoomFocus[] = {{4, 1, ARG_PLAIN},  {5, 2, ARG_PLAIN}, {6, 3, ARG_PLAIN},
                                            {7, 4, ARG_PLAIN},  {8, 5, ARG_PLAIN}, {9, 6, ARG_PLAIN},
                                            {10, 7, ARG_PLAIN}, {11, 8, ARG_PLAIN}};
const unsigned char Com_PanTiltZoomDDrive_Up[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x03,
                                                  0x01, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_Down[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x03,
                                                    0x02, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_Left[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x01,
                                                    0x03, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_Right[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x02,
                                                     0x03, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_UpLeft[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x01,
                                                      0x01, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_UpRight[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x02,
                                                       0x01, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_DownLeft[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x01,
                                                        0x02, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_DownRight[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x02,
                                                         0x02, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltZoomDDrive_Stop[] = {0x81, 0x01, 0x16, 0x04, 0x00, 0x00, 0x03,
                                                    0x03, 0x00, 0x00, 0x00, 0x00, 0xFF};
const unsigned char Com_PanTiltDrive_AbsolutePosition[] = {0x81, 0x01, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00,
                                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_AbsolutePosition[] = {
    {4, 9, ARG_PLAIN},  {5, 10, ARG_PLAIN},  {6, 11, ARG_PLAIN},  {7, 12, ARG_PLAIN},  {8, 13, ARG_PLAIN},
    {9, 14, ARG_PLAIN}, {10, 15, ARG_PLAIN}, {11, 16, ARG_PLAIN}, {12, 17, ARG_PLAIN}, {13, 18, ARG_PLAIN}};
const unsigned char Com_PanTiltDrive_RelativePosition[] = {0x81, 0x01, 0x06, 0x03, 0x00, 0x00, 0x00, 0x00,
                                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltDrive_RelativePosition[] = {
    {4, 9, ARG_PLAIN},  {5, 10, ARG_PLAIN},  {6, 11, ARG_PLAIN},  {7, 12, ARG_PLAIN},  {8, 13, ARG_PLAIN},
    {9, 14, ARG_PLAIN}, {10, 15, ARG_PLAIN}, {11, 16, ARG_PLAIN}, {12, 17, ARG_PLAIN}, {13, 18, ARG_PLAIN}};
const unsigned char Com_PanTiltLimit_Set[] = {0x81, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltLimit_Set[] = {{5, 10, ARG_PLAIN},  {6, 11, ARG_PLAIN},  {7, 12, ARG_PLAIN},
                                                   {8, 13, ARG_PLAIN},  {9, 14, ARG_PLAIN},  {10, 15, ARG_PLAIN},
                                                   {11, 16, ARG_PLAIN}, {12, 17, ARG_PLAIN}, {13, 18, ARG_PLAIN}};
const unsigned char Com_PanTiltLimit_Clear[] = {0x81, 0x01, 0x06, 0x07, 0x01, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_PanTiltLimit_Clear[] = {{5, 10, ARG_PLAIN},  {6, 11, ARG_PLAIN},  {7, 12, ARG_PLAIN},
                                                     {8, 13, ARG_PLAIN},  {9, 14, ARG_PLAIN},  {10, 15, ARG_PLAIN},
                                                     {11, 16, ARG_PLAIN}, {12, 17, ARG_PLAIN}, {13, 18, ARG_PLAIN}};
const unsigned char Com_ImageStabilizer[] = {0x81, 0x01, 0x04, 0x34, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_ImageStabilizer[] = {{4, 1, ARG_PLAIN}};
const unsigned char Com_Ex_ColorGain[] = {0x81, 0x01, 0x04, 0x1F, 0x49, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Ex_ColorGain[] = {{6, 2, ARG_PLAIN}, {7, 3, ARG_PLAIN}, {8, 4, ARG_PLAIN}};
const unsigned char Com_Ex_ColorHue[] = {0x81, 0x01, 0x04, 0x1F, 0x4F, 0x00, 0x00, 0x00, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_Ex_ColorHue[] = {{6, 2, ARG_PLAIN}, {7, 3, ARG_PLAIN}, {8, 4, ARG_PLAIN}};
const unsigned char Com_ActionLock_On[] = {0x81, 0x01, 0x16, 0x08, 0x02, 0xFF};
const unsigned char Com_ActionLock_Off[] = {0x81, 0x01, 0x16, 0x08, 0x03, 0xFF};
const unsigned char Com_SmartFlip_On[] = {0x81, 0x11, 0x04, 0x06, 0x02, 0xFF};
const unsigned char Com_SmartFlip_Off[] = {0x81, 0x11, 0x04, 0x06, 0x03, 0xFF};
const unsigned char Com_PowerUpAction_On[] = {0x81, 0x11, 0x04, 0x07, 0x02, 0xFF};
const unsigned char Com_PowerUpAction_Off[] = {0x81, 0x11, 0x04, 0x07, 0x03, 0xFF};
const unsigned char Com_PowerUpAction_Preset1[] = {0x81, 0x11, 0x04, 0x07, 0x00, 0xFF};
const unsigned char Com_PowerUpAction_Home[] = {0x81, 0x11, 0x04, 0x07, 0x01, 0xFF};
const unsigned char Com_PT_Direction_Normal[] = {0x81, 0x01, 0x16, 0x07, 0x02, 0xFF};
const unsigned char Com_PT_Direction_Inverse[] = {0x81, 0x01, 0x16, 0x07, 0x03, 0xFF};
const unsigned char Com_MotionAccelleration[] = {0x81, 0x01, 0x16, 0x09, 0x00, 0xFF};
const VISCAArgSlot Slots_Com_MotionAccelleration[] = {{4, 1, ARG_PLAIN}};
const unsigned char Inq_ZoomPosition[] = {0x81, 0x09, 0x04, 0x47, 0xFF};
const unsigned char Inq_DZoomMode[] = {0x81, 0x09, 0x04, 0x06, 0xFF};
const unsigned char Inq_FocusMode[] = {0x81, 0x09, 0x04, 0x38, 0xFF};
const unsigned char Inq_FocusNearLimit[] = {0x81, 0x09, 0x04, 0x28, 0xFF};
const unsigned char Inq_AFSensitivity[] = {0x81, 0x09, 0x04, 0x58, 0xFF};
const unsigned char Inq_FocusPosition[] = {0x81, 0x09, 0x04, 0x48, 0xFF};
const unsigned char Inq_WBMode[] = {0x81, 0x09, 0x04, 0x35, 0xFF};
const unsigned char Inq_RGain[] = {0x81, 0x09, 0x04, 0x43, 0xFF};
const unsigned char Inq_BGain[] = {0x81, 0x09, 0x04, 0x44, 0xFF};
const unsigned char Inq_AEMode[] = {0x81, 0x09, 0x04, 0x39, 0xFF};
const unsigned char Inq_SlowShutter[] = {0x81, 0x09, 0x04, 0x5A, 0xFF};
const unsigned char Inq_ShutterPosition[] = {0x81, 0x09, 0x04, 0x4A, 0xFF};
const unsigned char Inq_IrisPosition[] = {0x81, 0x09, 0x04, 0x4B, 0xFF};
const unsigned char Inq_GainPosition[] = {0x81, 0x09, 0x04, 0x4C, 0xFF};
const unsigned char Inq_AEGainLimit[] = {0x81, 0x09, 0x04, 0x2C, 0xFF};
const unsigned char Inq_BrightPosition[] = {0x81, 0x09, 0x04, 0x4D, 0xFF};
const unsigned char Inq_ExpCompMode[] = {0x81, 0x09, 0x04, 0x3E, 0xFF};
const unsigned char Inq_ExpCompPosition[] = {0x81, 0x09, 0x04, 0x4E, 0xFF};
const unsigned char Inq_BackLightMode[] = {0x81, 0x09, 0x04, 0x33, 0xFF};
const unsigned char Inq_WDRMode[] = {0x81, 0x09, 0x04, 0x3D, 0xFF};
const unsigned char Inq_WDRParameter[] = {0x81, 0x09, 0x04, 0x2D, 0xFF};
const unsigned char Inq_Aperture[] = {0x81, 0x09, 0x04, 0x42, 0xFF};
const unsigned char Inq_HRMode[] = {0x81, 0x09, 0x04, 0x52, 0xFF};
const unsigned char Inq_ImageStabilizer[] = {0x81, 0x09, 0x04, 0x34, 0xFF};
const unsigned char Inq_Defog[] = {0x81, 0x09, 0x04, 0x37, 0xFF};
const unsigned char Inq_NR[] = {0x81, 0x09, 0x04, 0x53, 0xFF};
const unsigned char Inq_GammaMode[] = {0x81, 0x09, 0x04, 0x5B, 0xFF};
const unsigned char Inq_HighSensitivity[] = {0x81, 0x09, 0x04, 0x5E, 0xFF};
const unsigned char Inq_FreezeMode[] = {0x81, 0x09, 0x14, 0x06, 0xFF};
const unsigned char Inq_PictureEffectModel[] = {0x81, 0x09, 0x04, 0x63, 0xFF};
const unsigned char Inq_ICRMode[] = {0x81, 0x09, 0x04, 0x01, 0xFF};
const unsigned char Inq_AutoICRMode[] = {0x81, 0x09, 0x04, 0x51, 0xFF};
const unsigned char Inq_AutoICRThreshold[] = {0x81, 0x09, 0x04, 0x21, 0xFF};
const unsigned char Inq_Memory[] = {0x81, 0x09, 0x04, 0x3F, 0xFF};
const unsigned char Inq_ID[] = {0x81, 0x09, 0x04, 0x22, 0xFF};
const unsigned char Inq_Version[] = {0x81, 0x09, 0x00, 0x02, 0xFF};
const unsigned char Inq_CameraSuppress[] = {0x81, 0x09, 0x04, 0x5F, 0xFF};
const unsigned char Inq_ColorGain[] = {0x81, 0x09, 0x04, 0x1F, 0x49, 0x00, 0xFF};
const VISCAArgSlot Slots_Inq_ColorGain[] = {{5, 1, ARG_PLAIN}};
const unsigned char Inq_ColorHue[] = {0x81, 0x09, 0x04, 0x1F, 0x4F, 0x00, 0xFF};
const VISCAArgSlot Slots_Inq_ColorHue[] = {{5, 1, ARG_PLAIN}};
const unsigned char Inq_GammaOffset[] = {0x81, 0x09, 0x04, 0x1E, 0xFF};
const unsigned char Inq_ActionLock[] = {0x81, 0x09, 0x16, 0x08, 0xFF};
const unsigned char Inq_PowerUpAction[] = {0x81, 0x19, 0x04, 0x07, 0xFF};
const unsigned char Inq_SmartFlip[] = {0x81, 0x19, 0x04, 0x06, 0xFF};
const unsigned char Inq_PTDirection[] = {0x81, 0x09, 0x16, 0x07, 0xFF};
const unsigned char Inq_PresetSpeed[] = {0x81, 0x19, 0x04, 0x08, 0xFF};
const unsigned char Inq_MotionAccelleraton[] = {0x81, 0x09, 0x16, 0x09, 0xFF};
const unsigned char Inq_AudioInput[] = {0x81, 0x09, 0x14, 0x01, 0xFF};
const unsigned char Inq_AudioLineVol[] = {0x81, 0x09, 0x14, 0x02, 0xFF};
const unsigned char Inq_AudioMicVol[] = {0x81, 0x09, 0x14, 0x03, 0xFF};
const unsigned char Inq_DisplayMode[] = {0x81, 0x09, 0x14, 0x05, 0xFF};
const unsigned char Inq_MuteMode[] = {0x81, 0x09, 0x04, 0x75, 0xFF};
const unsigned char Inq_IRReceive[] = {0x81, 0x09, 0x06, 0x08, 0xFF};
const unsigned char Inq_ImageFlip[] = {0x81, 0x09, 0x04, 0x66, 0xFF};
const unsigned char Inq_PTMaxSpeed[] = {0x81, 0x19, 0x04, 0x09, 0xFF};
const unsigned char Inq_PTPosition[] = {0x81, 0x09, 0x06, 0x12, 0xFF};
const unsigned char Inq_PTDriveZoom[] = {0x81, 0x09, 0x16, 0x00, 0xFF};
const unsigned char Inq_PTDriveZoomPosition[] = {0x81, 0x09, 0x16, 0x01, 0xFF};
const unsigned char Inq_TallyLamp[] = {0x81, 0x09, 0x7E, 0x01, 0x0A, 0xFF};
const unsigned char Inq_TallyLampMode[] = {0x81, 0x09, 0x7E, 0x01, 0x0A, 0x01, 0xFF};
const unsigned char Inq_Block_Basic[] = {0x81, 0x19, 0x7E, 0x7E, 0x00, 0xFF};
const unsigned char Inq_Block_Preset[] = {0x81, 0x19, 0x7E, 0x7E, 0x01, 0xFF};
const unsigned char Inq_Block_Advanced[] = {0x81, 0x19, 0x7E, 0x7E, 0x02, 0xFF};
const unsigned char Inq_Block_ColorGain[] = {0x81, 0x19, 0x7E, 0x7E, 0x03, 0xFF};
const unsigned char Inq_Block_ColorHue[] = {0x81, 0x19, 0x7E, 0x7E, 0x04, 0xFF};
const unsigned char Inq_CamVersion[] = {0x81, 0x09, 0x00, 0x02, 0xFF};
const unsigned char Inq_SysMenuMode[] = {0x81, 0x09, 0x06, 0x06, 0xFF};

const VISCACatalogueEntry kCatalogue[] = {
    {COM_POWER_ON, "COM_POWER_ON", "Com_Power_On", Com_Power_On, 6, 6, nullptr, 0},
    {COM_POWER_OFF, "COM_POWER_OFF", "Com_Power_Off", Com_Power_Off, 6, 6, nullptr, 0},
    {COM_ZOOM_STOP, "COM_ZOOM_STOP", "Com_Zoom_Stop", Com_Zoom_Stop, 6, 6, nullptr, 0},
    {COM_ZOOM_TELE, "COM_ZOOM_TELE", "Com_Zoom_Tele", Com_Zoom_Tele, 6, 6, Slots_Com_Zoom_Tele, 1},
    {COM_ZOOM_WIDE, "COM_ZOOM_WIDE", "Com_Zoom_Wide", Com_Zoom_Wide, 6, 6, Slots_Com_Zoom_Wide, 1},
    {COM_D_ZOOM_ON, "COM_D_ZOOM_ON", "Com_DZoom_On", Com_DZoom_On, 6, 6, nullptr, 0},
    {COM_D_ZOOM_OFF, "COM_D_ZOOM_OFF", "Com_DZoom_Off", Com_DZoom_Off, 6, 6, nullptr, 0},
    {COM_FOCUS_STOP, "COM_FOCUS_STOP", "Com_Focus_Stop", Com_Focus_Stop, 6, 6, nullptr, 0},
    {COM_FOCUS_FAR, "COM_FOCUS_FAR", "Com_Focus_Far", Com_Focus_Far, 6, 6, Slots_Com_Focus_Far, 1},
    {COM_FOCUS_NEAR, "COM_FOCUS_NEAR", "Com_Focus_Near", Com_Focus_Near, 6, 6, Slots_Com_Focus_Near, 1},
    {COM_FOCUS_AUTO, "COM_FOCUS_AUTO", "Com_Focus_Auto", Com_Focus_Auto, 6, 6, nullptr, 0},
    {COM_FOCUS_MANUAL, "COM_FOCUS_MANUAL", "Com_Focus_Manual", Com_Focus_Manual, 6, 6, nullptr, 0},
    {COM_FOCUS_AUTO_MANUAL, "COM_FOCUS_AUTO_MANUAL", "Com_Focus_AutoManual", Com_Focus_AutoManual, 6, 6, nullptr, 0},
    {COM_FOCUS_ONE_PUSH_TRIGGER, "COM_FOCUS_ONE_PUSH_TRIGGER", "Com_Focus_OnePushTrigger", Com_Focus_OnePushTrigger, 6,
     6, nullptr, 0},
    {COM_FOCUS_INFINITY, "COM_FOCUS_INFINITY", "Com_Focus_Infinity", Com_Focus_Infinity, 6, 6, nullptr, 0},
    {COM_FOCUS_AF_SENSITIVITY_NORMAL, "COM_FOCUS_AF_SENSITIVITY_NORMAL", "Com_Focus_AFSensitivityNormal",
     Com_Focus_AFSensitivityNormal, 6, 6, nullptr, 0},
    {COM_FOCUS_AF_SENSITIVITY_LOW, "COM_FOCUS_AF_SENSITIVITY_LOW", "Com_Focus_AFSensitivityLow",
     Com_Focus_AFSensitivityLow, 6, 6, nullptr, 0},
    {COM_FOCUS_NOMAL_AF, "COM_FOCUS_NOMAL_AF", "Com_Focus_NomalAF", Com_Focus_NomalAF, 6, 6, nullptr, 0},
    {COM_FOCUS_INTERVAL_AF, "COM_FOCUS_INTERVAL_AF", "Com_Focus_IntervalAF", Com_Focus_IntervalAF, 6, 6, nullptr, 0},
    {COM_FOCUS_ZOOM_TRIGGER_AF, "COM_FOCUS_ZOOM_TRIGGER_AF", "Com_Focus_ZoomTriggerAF", Com_Focus_ZoomTriggerAF, 6, 6,
     nullptr, 0},
    {COM_IR_CORRECTION_STANDARD, "COM_IR_CORRECTION_STANDARD", "Com_IRCorrection_Standard", Com_IRCorrection_Standard,
     6, 6, nullptr, 0},
    {COM_IR_CORRECTION_IR_LIGHT, "COM_IR_CORRECTION_IR_LIGHT", "Com_IRCorrection_IRLight", Com_IRCorrection_IRLight, 6,
     6, nullptr, 0},
    {COM_INITIALIZE_LENS, "COM_INITIALIZE_LENS", "Com_Initialize_Lens", Com_Initialize_Lens, 6, 6, nullptr, 0},
    {COM_INITIALIZE_CAMERA, "COM_INITIALIZE_CAMERA", "Com_Initialize_Camera", Com_Initialize_Camera, 6, 6, nullptr, 0},
    {COM_WB_AUTO, "COM_WB_AUTO", "Com_WB_Auto", Com_WB_Auto, 6, 6, nullptr, 0},
    {COM_WB_INDOOR, "COM_WB_INDOOR", "Com_WB_Indoor", Com_WB_Indoor, 6, 6, nullptr, 0},
    {COM_WB_OUTDOOR, "COM_WB_OUTDOOR", "Com_WB_Outdoor", Com_WB_Outdoor, 6, 6, nullptr, 0},
    {COM_WB_ONE_PUSH_WB, "COM_WB_ONE_PUSH_WB", "Com_WB_OnePushWB", Com_WB_OnePushWB, 6, 6, nullptr, 0},
    {COM_WB_ATW, "COM_WB_ATW", "Com_WB_ATW", Com_WB_ATW, 6, 6, nullptr, 0},
    {COM_WB_MANUAL, "COM_WB_MANUAL", "Com_WB_Manual", Com_WB_Manual, 6, 6, nullptr, 0},
    {COM_WB_ONE_PUSH_TRIGGER, "COM_WB_ONE_PUSH_TRIGGER", "Com_WB_OnePushTrigger", Com_WB_OnePushTrigger, 6, 6, nullptr,
     0},
    {COM_WB_OUTDOOR_AUTO, "COM_WB_OUTDOOR_AUTO", "Com_WB_OutdoorAuto", Com_WB_OutdoorAuto, 6, 6, nullptr, 0},
    {COM_WB_SODIUM_LAMP_AUTO, "COM_WB_SODIUM_LAMP_AUTO", "Com_WB_SodiumLampAuto", Com_WB_SodiumLampAuto, 6, 6, nullptr,
     0},
    {COM_WB_SODIUM_LAMP, "COM_WB_SODIUM_LAMP", "Com_WB_SodiumLamp", Com_WB_SodiumLamp, 6, 6, nullptr, 0},
    {COM_WB_SODIUM_LAMP_OUTDOOR_AUTO, "COM_WB_SODIUM_LAMP_OUTDOOR_AUTO", "Com_WB_SodiumLampOutdoorAuto",
     Com_WB_SodiumLampOutdoorAuto, 6, 6, nullptr, 0},
    {COM_WB_R_GAIN_RESET, "COM_WB_R_GAIN_RESET", "Com_WB_RGainReset", Com_WB_RGainReset, 6, 6, nullptr, 0},
    {COM_WB_R_GAIN_UP, "COM_WB_R_GAIN_UP", "Com_WB_RGainUp", Com_WB_RGainUp, 6, 6, nullptr, 0},
    {COM_WB_R_GAIN_DOWN, "COM_WB_R_GAIN_DOWN", "Com_WB_RGainDown", Com_WB_RGainDown, 6, 6, nullptr, 0},
    {COM_WB_B_GAIN_RESET, "COM_WB_B_GAIN_RESET", "Com_WB_BGainReset", Com_WB_BGainReset, 6, 6, nullptr, 0},
    {COM_WB_B_GAIN_UP, "COM_WB_B_GAIN_UP", "Com_WB_BGainUp", Com_WB_BGainUp, 6, 6, nullptr, 0},
    {COM_WB_B_GAIN_DOWN, "COM_WB_B_GAIN_DOWN", "Com_WB_BGainDown", Com_WB_BGainDown, 6, 6, nullptr, 0},
    {COM_AE_FULL_AUTO, "COM_AE_FULL_AUTO", "Com_AE_FullAuto", Com_AE_FullAuto, 6, 6, nullptr, 0},
    {COM_AE_MANUAL, "COM_AE_MANUAL", "Com_AE_Manual", Com_AE_Manual, 6, 6, nullptr, 0},
    {COM_AE_SHUTTER_PRIORITY, "COM_AE_SHUTTER_PRIORITY", "Com_AE_ShutterPriority", Com_AE_ShutterPriority, 6, 6,
     nullptr, 0},
    {COM_AE_IRIS_PRIORITY, "COM_AE_IRIS_PRIORITY", "Com_AE_IrisPriority", Com_AE_IrisPriority, 6, 6, nullptr, 0},
    {COM_AE_BRIGHT, "COM_AE_BRIGHT", "Com_AE_Bright", Com_AE_Bright, 6, 6, nullptr, 0},
    {COM_AE_RESPONSE, "COM_AE_RESPONSE", "Com_AE_Response", Com_AE_Response, 6, 6, Slots_Com_AE_Response, 1},
    {COM_AUTO_SLOW_SHUTTER_ON, "COM_AUTO_SLOW_SHUTTER_ON", "Com_AutoSlowShutterOn", Com_AutoSlowShutterOn, 6, 6,
     nullptr, 0},
    {COM_AUTO_SLOW_SHUTTER_OFF, "COM_AUTO_SLOW_SHUTTER_OFF", "Com_AutoSlowShutterOff", Com_AutoSlowShutterOff, 6, 6,
     nullptr, 0},
    {COM_SHUTTER_RESET, "COM_SHUTTER_RESET", "Com_Shutter_Reset", Com_Shutter_Reset, 6, 6, nullptr, 0},
    {COM_SHUTTER_UP, "COM_SHUTTER_UP", "Com_Shutter_Up", Com_Shutter_Up, 6, 6, nullptr, 0},
    {COM_SHUTTER_DOWN, "COM_SHUTTER_DOWN", "Com_Shutter_Down", Com_Shutter_Down, 6, 6, nullptr, 0},
    {COM_IRIS_RESET, "COM_IRIS_RESET", "Com_Iris_Reset", Com_Iris_Reset, 6, 6, nullptr, 0},
    {COM_IRIS_UP, "COM_IRIS_UP", "Com_Iris_Up", Com_Iris_Up, 6, 6, nullptr, 0},
    {COM_IRIS_DOWN, "COM_IRIS_DOWN", "Com_Iris_Down", Com_Iris_Down, 6, 6, nullptr, 0},
    {COM_GAIN_RESET, "COM_GAIN_RESET", "Com_Gain_Reset", Com_Gain_Reset, 6, 6, nullptr, 0},
    {COM_GAIN_UP, "COM_GAIN_UP", "Com_Gain_Up", Com_Gain_Up, 6, 6, nullptr, 0},
    {COM_GAIN_DOWN, "COM_GAIN_DOWN", "Com_Gain_Down", Com_Gain_Down, 6, 6, nullptr, 0},
    {COM_GAIN_LIMIT, "COM_GAIN_LIMIT", "Com_Gain_Limit", Com_Gain_Limit, 6, 6, Slots_Com_Gain_Limit, 1},
    {COM_BRIGHT_RESET, "COM_BRIGHT_RESET", "Com_Bright_Reset", Com_Bright_Reset, 6, 6, nullptr, 0},
    {COM_BRIGHT_UP, "COM_BRIGHT_UP", "Com_Bright_Up", Com_Bright_Up, 6, 6, nullptr, 0},
    {COM_BRIGHT_DOWN, "COM_BRIGHT_DOWN", "Com_Bright_Down", Com_Bright_Down, 6, 6, nullptr, 0},
    {COM_EXP_COMP_ON, "COM_EXP_COMP_ON", "Com_ExpComp_On", Com_ExpComp_On, 6, 6, nullptr, 0},
    {COM_EXP_COMP_OFF, "COM_EXP_COMP_OFF", "Com_ExpComp_Off", Com_ExpComp_Off, 6, 6, nullptr, 0},
    {COM_EXP_COMP_RESET, "COM_EXP_COMP_RESET", "Com_ExpComp_Reset", Com_ExpComp_Reset, 6, 6, nullptr, 0},
    {COM_EXP_COMP_UP, "COM_EXP_COMP_UP", "Com_ExpComp_Up", Com_ExpComp_Up, 6, 6, nullptr, 0},
    {COM_EXP_COMP_DOWN, "COM_EXP_COMP_DOWN", "Com_ExpComp_Down", Com_ExpComp_Down, 6, 6, nullptr, 0},
    {COM_TALLY_ENABLE, "COM_TALLY_ENABLE", "Com_Tally_Enable", Com_Tally_Enable, 8, 8, nullptr, 0},
    {COM_TALLY_ALWAYS_ON, "COM_TALLY_ALWAYS_ON", "Com_Tally_Always_On", Com_Tally_Always_On, 8, 8, nullptr, 0},
    {COM_TALLY_ALWAYS_OFF, "COM_TALLY_ALWAYS_OFF", "Com_Tally_Always_Off", Com_Tally_Always_Off, 8, 8, nullptr, 0},
    {COM_BACK_LIGHT_ON, "COM_BACK_LIGHT_ON", "Com_BackLight_On", Com_BackLight_On, 6, 6, nullptr, 0},
    {COM_BACK_LIGHT_OFF, "COM_BACK_LIGHT_OFF", "Com_BackLight_Off", Com_BackLight_Off, 6, 6, nullptr, 0},
    {COM_SPOT_AE_ON, "COM_SPOT_AE_ON", "Com_SpotAE_On", Com_SpotAE_On, 6, 6, nullptr, 0},
    {COM_SPOT_AE_OFF, "COM_SPOT_AE_OFF", "Com_SpotAE_Off", Com_SpotAE_Off, 6, 6, nullptr, 0},
    {COM_WD_ON, "COM_WD_ON", "Com_WD_On", Com_WD_On, 6, 6, nullptr, 0},
    {COM_WD_OFF, "COM_WD_OFF", "Com_WD_Off", Com_WD_Off, 6, 6, nullptr, 0},
    {COM_WD_VE_ON, "COM_WD_VE_ON", "Com_WD_VEOn", Com_WD_VEOn, 6, 6, nullptr, 0},
    {COM_APERTURE_RESET, "COM_APERTURE_RESET", "Com_Aperture_Reset", Com_Aperture_Reset, 6, 6, nullptr, 0},
    {COM_APERTURE_UP, "COM_APERTURE_UP", "Com_Aperture_Up", Com_Aperture_Up, 6, 6, nullptr, 0},
    {COM_APERTURE_DOWN, "COM_APERTURE_DOWN", "Com_Aperture_Down", Com_Aperture_Down, 6, 6, nullptr, 0},
    {COM_HR_ON, "COM_HR_ON", "Com_HR_On", Com_HR_On, 6, 6, nullptr, 0},
    {COM_HR_OFF, "COM_HR_OFF", "Com_HR_Off", Com_HR_Off, 6, 6, nullptr, 0},
    {COM_NR, "COM_NR", "Com_NR", Com_NR, 6, 6, Slots_Com_NR, 1},
    {COM_GAMMA_MODE, "COM_GAMMA_MODE", "Com_GammaMode", Com_GammaMode, 6, 6, Slots_Com_GammaMode, 1},
    {COM_GAMMA_OFFSET, "COM_GAMMA_OFFSET", "Com_GammaOffset", Com_GammaOffset, 11, 11, Slots_Com_GammaOffset, 3},
    {COM_HIGH_SENSITIVITY_ON, "COM_HIGH_SENSITIVITY_ON", "Com_HighSensitivity_On", Com_HighSensitivity_On, 6, 6,
     nullptr, 0},
    {COM_HIGH_SENSITIVITY_OFF, "COM_HIGH_SENSITIVITY_OFF", "Com_HighSensitivity_Off", Com_HighSensitivity_Off, 6, 6,
     nullptr, 0},
    {COM_FREEZE_ON, "COM_FREEZE_ON", "Com_Freeze_On", Com_Freeze_On, 6, 6, nullptr, 0},
    {COM_FREEZE_OFF, "COM_FREEZE_OFF", "Com_Freeze_Off", Com_Freeze_Off, 6, 6, nullptr, 0},
    {COM_PICTURE_EFFECT_OFF, "COM_PICTURE_EFFECT_OFF", "Com_PictureEffect_Off", Com_PictureEffect_Off, 6, 6, nullptr,
     0},
    {COM_PICTURE_EFFECT_NEG_ART, "COM_PICTURE_EFFECT_NEG_ART", "Com_PictureEffect_NegArt", Com_PictureEffect_NegArt, 6,
     6, nullptr, 0},
    {COM_PICTURE_EFFECT_BN_W, "COM_PICTURE_EFFECT_BN_W", "Com_PictureEffect_BnW", Com_PictureEffect_BnW, 6, 6, nullptr,
     0},
    {COM_PICTURE_FLIP_ON, "COM_PICTURE_FLIP_ON", "Com_PictureFlip_On", Com_PictureFlip_On, 6, 6, nullptr, 0},
    {COM_PICTURE_FLIP_OFF, "COM_PICTURE_FLIP_OFF", "Com_PictureFlip_Off", Com_PictureFlip_Off, 6, 6, nullptr, 0},
    {COM_ICR_ON, "COM_ICR_ON", "Com_ICR_On", Com_ICR_On, 6, 6, nullptr, 0},
    {COM_ICR_OFF, "COM_ICR_OFF", "Com_ICR_Off", Com_ICR_Off, 6, 6, nullptr, 0},
    {COM_AUTO_ICR_ON, "COM_AUTO_ICR_ON", "Com_AutoICR_On", Com_AutoICR_On, 6, 6, nullptr, 0},
    {COM_AUTO_ICR_OFF, "COM_AUTO_ICR_OFF", "Com_AutoICR_Off", Com_AutoICR_Off, 6, 6, nullptr, 0},
    {COM_PRESET_SPEED, "COM_PRESET_SPEED", "Com_PresetSpeed", Com_PresetSpeed, 6, 6, Slots_Com_PresetSpeed, 1},
    {COM_PT_MAX_SPEED, "COM_PT_MAX_SPEED", "Com_PT_MaxSpeed", Com_PT_MaxSpeed, 6, 6, Slots_Com_PT_MaxSpeed, 1},
    {COM_MEMORY_RESET, "COM_MEMORY_RESET", "Com_Memory_Reset", Com_Memory_Reset, 7, 7, Slots_Com_Memory_Reset, 1},
    {COM_MEMORY_SET, "COM_MEMORY_SET", "Com_Memory_Set", Com_Memory_Set, 7, 7, Slots_Com_Memory_Set, 1},
    {COM_MEMORY_RECALL, "COM_MEMORY_RECALL", "Com_Memory_Recall", Com_Memory_Recall, 7, 7, Slots_Com_Memory_Recall, 1},
    {COM_SWING_RESET, "COM_SWING_RESET", "Com_Swing_Reset", Com_Swing_Reset, 7, 7, Slots_Com_Swing_Reset, 1},
    {COM_SWING_SET, "COM_SWING_SET", "Com_Swing_Set", Com_Swing_Set, 7, 7, Slots_Com_Swing_Set, 1},
    {COM_SWING_RECALL, "COM_SWING_RECALL", "Com_Swing_Recall", Com_Swing_Recall, 7, 7, Slots_Com_Swing_Recall, 1},
    {COM_PATTERN_RESET, "COM_PATTERN_RESET", "Com_Pattern_Reset", Com_Pattern_Reset, 7, 7, Slots_Com_Pattern_Reset, 1},
    {COM_PATTERN_SET, "COM_PATTERN_SET", "Com_Pattern_Set", Com_Pattern_Set, 7, 7, Slots_Com_Pattern_Set, 1},
    {COM_PATTERN_RECALL, "COM_PATTERN_RECALL", "Com_Pattern_Recall", Com_Pattern_Recall, 7, 7, Slots_Com_Pattern_Recall,
     1},
    {COM_GROUP_RESET, "COM_GROUP_RESET", "Com_Group_Reset", Com_Group_Reset, 7, 7, Slots_Com_Group_Reset, 1},
    {COM_GROUP_SET, "COM_GROUP_SET", "Com_Group_Set", Com_Group_Set, 7, 7, Slots_Com_Group_Set, 1},
    {COM_GROUP_RECALL, "COM_GROUP_RECALL", "Com_Group_Recall", Com_Group_Recall, 7, 7, Slots_Com_Group_Recall, 1},
    {COM_CHROMA_SUPPRESS, "COM_CHROMA_SUPPRESS", "Com_ChromaSuppress", Com_ChromaSuppress, 6, 6,
     Slots_Com_ChromaSuppress, 1},
    {COM_DISPLAY_ON, "COM_DISPLAY_ON", "Com_Display_On", Com_Display_On, 6, 6, nullptr, 0},
    {COM_DISPLAY_OFF, "COM_DISPLAY_OFF", "Com_Display_Off", Com_Display_Off, 6, 6, nullptr, 0},
    {COM_DISPLAY_AUTO, "COM_DISPLAY_AUTO", "Com_Display_Auto", Com_Display_Auto, 6, 6, nullptr, 0},
    {COM_MUTE_ON, "COM_MUTE_ON", "Com_Mute_On", Com_Mute_On, 6, 6, nullptr, 0},
    {COM_MUTE_OFF, "COM_MUTE_OFF", "Com_Mute_Off", Com_Mute_Off, 6, 6, nullptr, 0},
    {COM_MUTE_ON_OFF, "COM_MUTE_ON_OFF", "Com_Mute_OnOff", Com_Mute_OnOff, 6, 6, nullptr, 0},
    {COM_SYS_MENU_ON, "COM_SYS_MENU_ON", "Com_SysMenu_On", Com_SysMenu_On, 6, 6, nullptr, 0},
    {COM_SYS_MENU_OFF, "COM_SYS_MENU_OFF", "Com_SysMenu_Off", Com_SysMenu_Off, 6, 6, nullptr, 0},
    {COM_SYS_MENU_ON_OFF, "COM_SYS_MENU_ON_OFF", "Com_SysMenu_OnOff", Com_SysMenu_OnOff, 6, 6, nullptr, 0},
    {COM_SYS_MENU_ENTER, "COM_SYS_MENU_ENTER", "Com_SysMenu_Enter", Com_SysMenu_Enter, 8, 8, nullptr, 0},
    {COM_SYS_MENU_EXIT, "COM_SYS_MENU_EXIT", "Com_SysMenu_Exit", Com_SysMenu_Exit, 6, 6, nullptr, 0},
    {COM_SYS_MENU_BACK, "COM_SYS_MENU_BACK", "Com_SysMenu_Back", Com_SysMenu_Back, 6, 6, nullptr, 0},
    {COM_IR_RECEIVE_ON, "COM_IR_RECEIVE_ON", "Com_IRReceive_On", Com_IRReceive_On, 6, 6, nullptr, 0},
    {COM_IR_RECEIVE_OFF, "COM_IR_RECEIVE_OFF", "Com_IRReceive_Off", Com_IRReceive_Off, 6, 6, nullptr, 0},
    {COM_IR_RECEIVE_ON_OFF, "COM_IR_RECEIVE_ON_OFF", "Com_IRReceive_OnOff", Com_IRReceive_OnOff, 6, 6, nullptr, 0},
    {COM_PAN_TILT_DRIVE_HOME, "COM_PAN_TILT_DRIVE_HOME", "Com_PanTiltDrive_Home", Com_PanTiltDrive_Home, 5, 5, nullptr,
     0},
    {COM_PAN_TILT_DRIVE_RESET, "COM_PAN_TILT_DRIVE_RESET", "Com_PanTiltDrive_Reset", Com_PanTiltDrive_Reset, 5, 5,
     nullptr, 0},
    {COM_PAN_TILT_DRIVE_ZOOM_ON, "COM_PAN_TILT_DRIVE_ZOOM_ON", "Com_PanTiltDriveZoom_On", Com_PanTiltDriveZoom_On, 6, 6,
     nullptr, 0},
    {COM_PAN_TILT_DRIVE_ZOOM_OFF, "COM_PAN_TILT_DRIVE_ZOOM_OFF", "Com_PanTiltDriveZoom_Off", Com_PanTiltDriveZoom_Off,
     6, 6, nullptr, 0},
    {COM_AUDIO_INPUT, "COM_AUDIO_INPUT", "Com_AudioInput", Com_AudioInput, 6, 6, Slots_Com_AudioInput, 1},
    {COM_AUDIO_LINE_VOL, "COM_AUDIO_LINE_VOL", "Com_AudioLineVol", Com_AudioLineVol, 6, 6, Slots_Com_AudioLineVol, 1},
    {COM_AUDIO_MIC_VOL, "COM_AUDIO_MIC_VOL", "Com_AudioMicVol", Com_AudioMicVol, 6, 6, Slots_Com_AudioMicVol, 1},
    {COM_DE_FOG_ON, "COM_DE_FOG_ON", "Com_DeFog_On", Com_DeFog_On, 7, 7, Slots_Com_DeFog_On, 1},
    {COM_DE_FOG_OFF, "COM_DE_FOG_OFF", "Com_DeFog_Off", Com_DeFog_Off, 7, 7, nullptr, 0},
    {COM_VIDEO_SYSTEM_SET, "COM_VIDEO_SYSTEM_SET", "Com_VideoSystem_SET", Com_VideoSystem_SET, 7, 7,
     Slots_Com_VideoSystem_SET, 1},
    {COM_INFORMATION_DISPLAY_AUTO, "COM_INFORMATION_DISPLAY_AUTO", "Com_InformationDisplay_Auto",
     Com_InformationDisplay_Auto, 7, 7, nullptr, 0},
    {COM_INFORMATION_DISPLAY_OFF, "COM_INFORMATION_DISPLAY_OFF", "Com_InformationDisplay_Off",
     Com_InformationDisplay_Off, 7, 7, nullptr, 0},
    {COM_IR_RECEIVE_RETURN_ON, "COM_IR_RECEIVE_RETURN_ON", "Com_IRReceiveReturn_On", Com_IRReceiveReturn_On, 8, 8,
     nullptr, 0},
    {COM_IR_RECEIVE_RETURN_OFF, "COM_IR_RECEIVE_RETURN_OFF", "Com_IRReceiveReturn_Off", Com_IRReceiveReturn_Off, 8, 8,
     nullptr, 0},
    {COM_POWER_AUTO_OFF, "COM_POWER_AUTO_OFF", "Com_Power_AutoOff", Com_Power_AutoOff, 9, 9, Slots_Com_Power_AutoOff,
     4},
    {COM_ZOOM_DIRECT, "COM_ZOOM_DIRECT", "Com_Zoom_Direct", Com_Zoom_Direct, 9, 9, Slots_Com_Zoom_Direct, 4},
    {COM_FOCUS_DIRECT, "COM_FOCUS_DIRECT", "Com_Focus_Direct", Com_Focus_Direct, 9, 9, Slots_Com_Focus_Direct, 4},
    {COM_FOCUS_NEAR_LIMIT, "COM_FOCUS_NEAR_LIMIT", "Com_Focus_NearLimit", Com_Focus_NearLimit, 9, 9,
     Slots_Com_Focus_NearLimit, 4},
    {COM_FOCUS_ACTIVE_INTERVAL_TIME, "COM_FOCUS_ACTIVE_INTERVAL_TIME", "Com_Focus_ActiveIntervalTime",
     Com_Focus_ActiveIntervalTime, 9, 9, Slots_Com_Focus_ActiveIntervalTime, 4},
    {COM_WB_R_GAIN_DIRECT, "COM_WB_R_GAIN_DIRECT", "Com_WB_RGainDirect", Com_WB_RGainDirect, 9, 9,
     Slots_Com_WB_RGainDirect, 2},
    {COM_WB_B_GAIN_DIRECT, "COM_WB_B_GAIN_DIRECT", "Com_WB_BGainDirect", Com_WB_BGainDirect, 9, 9,
     Slots_Com_WB_BGainDirect, 2},
    {COM_SHUTTER_DIRECT, "COM_SHUTTER_DIRECT", "Com_Shutter_Direct", Com_Shutter_Direct, 9, 9, Slots_Com_Shutter_Direct,
     2},
    {COM_IRIS_DIRECT, "COM_IRIS_DIRECT", "Com_Iris_Direct", Com_Iris_Direct, 9, 9, Slots_Com_Iris_Direct, 2},
    {COM_GAIN_DIRECT, "COM_GAIN_DIRECT", "Com_Gain_Direct", Com_Gain_Direct, 9, 9, Slots_Com_Gain_Direct, 2},
    {COM_BRIGHT_DIRECT, "COM_BRIGHT_DIRECT", "Com_Bright_Direct", Com_Bright_Direct, 9, 9, Slots_Com_Bright_Direct, 2},
    {COM_EXP_COMP_DIRECT, "COM_EXP_COMP_DIRECT", "Com_ExpComp_Direct", Com_ExpComp_Direct, 9, 9,
     Slots_Com_ExpComp_Direct, 2},
    {COM_SPOT_AE_DIRECT, "COM_SPOT_AE_DIRECT", "Com_SpotAE_Direct", Com_SpotAE_Direct, 9, 9, Slots_Com_SpotAE_Direct,
     4},
    {COM_APERTURE_DIRECT, "COM_APERTURE_DIRECT", "Com_Aperture_Direct", Com_Aperture_Direct, 9, 9,
     Slots_Com_Aperture_Direct, 2},
    {COM_AUTO_ICR_THRESHOLD, "COM_AUTO_ICR_THRESHOLD", "Com_AutoICR_Threshold", Com_AutoICR_Threshold, 9, 9,
     Slots_Com_AutoICR_Threshold, 2},
    {COM_ID_WRITE, "COM_ID_WRITE", "Com_IDWrite", Com_IDWrite, 9, 9, Slots_Com_IDWrite, 4},
    {COM_COLOR_GAIN_DIRECT, "COM_COLOR_GAIN_DIRECT", "Com_ColorGain_Direct", Com_ColorGain_Direct, 9, 9,
     Slots_Com_ColorGain_Direct, 1},
    {COM_COLOR_HUE_DIRECT, "COM_COLOR_HUE_DIRECT", "Com_ColorHue_Direct", Com_ColorHue_Direct, 9, 9,
     Slots_Com_ColorHue_Direct, 1},
    {COM_PAN_TILT_DRIVE_UP, "COM_PAN_TILT_DRIVE_UP", "Com_PanTiltDrive_Up", Com_PanTiltDrive_Up, 9, 9,
     Slots_Com_PanTiltDrive_Up, 2},
    {COM_PAN_TILT_DRIVE_DOWN, "COM_PAN_TILT_DRIVE_DOWN", "Com_PanTiltDrive_Down", Com_PanTiltDrive_Down, 9, 9,
     Slots_Com_PanTiltDrive_Down, 2},
    {COM_PAN_TILT_DRIVE_LEFT, "COM_PAN_TILT_DRIVE_LEFT", "Com_PanTiltDrive_Left", Com_PanTiltDrive_Left, 9, 9,
     Slots_Com_PanTiltDrive_Left, 2},
    {COM_PAN_TILT_DRIVE_RIGHT, "COM_PAN_TILT_DRIVE_RIGHT", "Com_PanTiltDrive_Right", Com_PanTiltDrive_Right, 9, 9,
     Slots_Com_PanTiltDrive_Right, 2},
    {COM_PAN_TILT_DRIVE_UP_LEFT, "COM_PAN_TILT_DRIVE_UP_LEFT", "Com_PanTiltDrive_UpLeft", Com_PanTiltDrive_UpLeft, 9, 9,
     Slots_Com_PanTiltDrive_UpLeft, 2},
    {COM_PAN_TILT_DRIVE_UP_RIGHT, "COM_PAN_TILT_DRIVE_UP_RIGHT", "Com_PanTiltDrive_UpRight", Com_PanTiltDrive_UpRight,
     9, 9, Slots_Com_PanTiltDrive_UpRight, 2},
    {COM_PAN_TILT_DRIVE_DOWN_LEFT, "COM_PAN_TILT_DRIVE_DOWN_LEFT", "Com_PanTiltDrive_DownLeft",
     Com_PanTiltDrive_DownLeft, 9, 9, Slots_Com_PanTiltDrive_DownLeft, 2},
    {COM_PAN_TILT_DRIVE_DOWN_RIGHT, "COM_PAN_TILT_DRIVE_DOWN_RIGHT", "Com_PanTiltDrive_DownRight",
     Com_PanTiltDrive_DownRight, 9, 9, Slots_Com_PanTiltDrive_DownRight, 2},
    {COM_PAN_TILT_DRIVE_STOP, "COM_PAN_TILT_DRIVE_STOP", "Com_PanTiltDrive_Stop", Com_PanTiltDrive_Stop, 9, 9,
     Slots_Com_PanTiltDrive_Stop, 2},
    {COM_PAN_TILT_ZOOM_DRIVE_UP, "COM_PAN_TILT_ZOOM_DRIVE_UP", "Com_PanTiltZoomDrive_Up", Com_PanTiltZoomDrive_Up, 10,
     10, Slots_Com_PanTiltZoomDrive_Up, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_DOWN, "COM_PAN_TILT_ZOOM_DRIVE_DOWN", "Com_PanTiltZoomDrive_Down",
     Com_PanTiltZoomDrive_Down, 10, 10, Slots_Com_PanTiltZoomDrive_Down, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_LEFT, "COM_PAN_TILT_ZOOM_DRIVE_LEFT", "Com_PanTiltZoomDrive_Left",
     Com_PanTiltZoomDrive_Left, 10, 10, Slots_Com_PanTiltZoomDrive_Left, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_RIGHT, "COM_PAN_TILT_ZOOM_DRIVE_RIGHT", "Com_PanTiltZoomDrive_Right",
     Com_PanTiltZoomDrive_Right, 10, 10, Slots_Com_PanTiltZoomDrive_Right, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_UP_LEFT, "COM_PAN_TILT_ZOOM_DRIVE_UP_LEFT", "Com_PanTiltZoomDrive_UpLeft",
     Com_PanTiltZoomDrive_UpLeft, 10, 10, Slots_Com_PanTiltZoomDrive_UpLeft, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_UP_RIGHT, "COM_PAN_TILT_ZOOM_DRIVE_UP_RIGHT", "Com_PanTiltZoomDrive_UpRight",
     Com_PanTiltZoomDrive_UpRight, 10, 10, Slots_Com_PanTiltZoomDrive_UpRight, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_DOWN_LEFT, "COM_PAN_TILT_ZOOM_DRIVE_DOWN_LEFT", "Com_PanTiltZoomDrive_DownLeft",
     Com_PanTiltZoomDrive_DownLeft, 10, 10, Slots_Com_PanTiltZoomDrive_DownLeft, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_DOWN_RIGHT, "COM_PAN_TILT_ZOOM_DRIVE_DOWN_RIGHT", "Com_PanTiltZoomDrive_DownRight",
     Com_PanTiltZoomDrive_DownRight, 10, 10, Slots_Com_PanTiltZoomDrive_DownRight, 3},
    {COM_PAN_TILT_ZOOM_DRIVE_STOP, "COM_PAN_TILT_ZOOM_DRIVE_STOP", "Com_PanTiltZoomDrive_Stop",
     Com_PanTiltZoomDrive_Stop, 17, 10, Slots_Com_PanTiltZoomDrive_Stop, 3},
    {COM_ZOOM_FOCUS, "COM_ZOOM_FOCUS", "Com_ZoomFocus", Com_ZoomFocus, 13, 13, Slots_Com_ZoomFocus, 8},
    {COM_PAN_TILT_ZOOM_D_DRIVE_UP, "COM_PAN_TILT_ZOOM_D_DRIVE_UP", "Com_PanTiltZoomDDrive_Up", Com_PanTiltZoomDDrive_Up,
     13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_DOWN, "COM_PAN_TILT_ZOOM_D_DRIVE_DOWN", "Com_PanTiltZoomDDrive_Down",
     Com_PanTiltZoomDDrive_Down, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_LEFT, "COM_PAN_TILT_ZOOM_D_DRIVE_LEFT", "Com_PanTiltZoomDDrive_Left",
     Com_PanTiltZoomDDrive_Left, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_RIGHT, "COM_PAN_TILT_ZOOM_D_DRIVE_RIGHT", "Com_PanTiltZoomDDrive_Right",
     Com_PanTiltZoomDDrive_Right, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_UP_LEFT, "COM_PAN_TILT_ZOOM_D_DRIVE_UP_LEFT", "Com_PanTiltZoomDDrive_UpLeft",
     Com_PanTiltZoomDDrive_UpLeft, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_UP_RIGHT, "COM_PAN_TILT_ZOOM_D_DRIVE_UP_RIGHT", "Com_PanTiltZoomDDrive_UpRight",
     Com_PanTiltZoomDDrive_UpRight, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_DOWN_LEFT, "COM_PAN_TILT_ZOOM_D_DRIVE_DOWN_LEFT", "Com_PanTiltZoomDDrive_DownLeft",
     Com_PanTiltZoomDDrive_DownLeft, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_DOWN_RIGHT, "COM_PAN_TILT_ZOOM_D_DRIVE_DOWN_RIGHT", "Com_PanTiltZoomDDrive_DownRight",
     Com_PanTiltZoomDDrive_DownRight, 13, 13, nullptr, 0},
    {COM_PAN_TILT_ZOOM_D_DRIVE_STOP, "COM_PAN_TILT_ZOOM_D_DRIVE_STOP", "Com_PanTiltZoomDDrive_Stop",
     Com_PanTiltZoomDDrive_Stop, 13, 13, nullptr, 0},
    {COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION, "COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION", "Com_PanTiltDrive_AbsolutePosition",
     Com_PanTiltDrive_AbsolutePosition, 15, 15, Slots_Com_PanTiltDrive_AbsolutePosition, 10},
    {COM_PAN_TILT_DRIVE_RELATIVE_POSITION, "COM_PAN_TILT_DRIVE_RELATIVE_POSITION", "Com_PanTiltDrive_RelativePosition",
     Com_PanTiltDrive_RelativePosition, 15, 15, Slots_Com_PanTiltDrive_RelativePosition, 10},
    {COM_PAN_TILT_LIMIT_SET, "COM_PAN_TILT_LIMIT_SET", "Com_PanTiltLimit_Set", Com_PanTiltLimit_Set, 15, 15,
     Slots_Com_PanTiltLimit_Set, 9},
    {COM_PAN_TILT_LIMIT_CLEAR, "COM_PAN_TILT_LIMIT_CLEAR", "Com_PanTiltLimit_Clear", Com_PanTiltLimit_Clear, 15, 15,
     Slots_Com_PanTiltLimit_Clear, 9},
    {COM_IMAGE_STABILIZER, "COM_IMAGE_STABILIZER", "Com_ImageStabilizer", Com_ImageStabilizer, 6, 6,
     Slots_Com_ImageStabilizer, 1},
    {COM_EX_COLOR_GAIN, "COM_EX_COLOR_GAIN", "Com_Ex_ColorGain", Com_Ex_ColorGain, 10, 10, Slots_Com_Ex_ColorGain, 3},
    {COM_EX_COLOR_HUE, "COM_EX_COLOR_HUE", "Com_Ex_ColorHue", Com_Ex_ColorHue, 10, 10, Slots_Com_Ex_ColorHue, 3},
    {COM_ACTION_LOCK_ON, "COM_ACTION_LOCK_ON", "Com_ActionLock_On", Com_ActionLock_On, 6, 6, nullptr, 0},
    {COM_ACTION_LOCK_OFF, "COM_ACTION_LOCK_OFF", "Com_ActionLock_Off", Com_ActionLock_Off, 6, 6, nullptr, 0},
    {COM_SMART_FLIP_ON, "COM_SMART_FLIP_ON", "Com_SmartFlip_On", Com_SmartFlip_On, 6, 6, nullptr, 0},
    {COM_SMART_FLIP_OFF, "COM_SMART_FLIP_OFF", "Com_SmartFlip_Off", Com_SmartFlip_Off, 6, 6, nullptr, 0},
    {COM_POWER_UP_ACTION_ON, "COM_POWER_UP_ACTION_ON", "Com_PowerUpAction_On", Com_PowerUpAction_On, 6, 6, nullptr, 0},
    {COM_POWER_UP_ACTION_OFF, "COM_POWER_UP_ACTION_OFF", "Com_PowerUpAction_Off", Com_PowerUpAction_Off, 6, 6, nullptr,
     0},
    {COM_POWER_UP_ACTION_PRESET1, "COM_POWER_UP_ACTION_PRESET1", "Com_PowerUpAction_Preset1", Com_PowerUpAction_Preset1,
     6, 6, nullptr, 0},
    {COM_POWER_UP_ACTION_HOME, "COM_POWER_UP_ACTION_HOME", "Com_PowerUpAction_Home", Com_PowerUpAction_Home, 6, 6,
     nullptr, 0},
    {COM_PT_DIRECTION_NORMAL, "COM_PT_DIRECTION_NORMAL", "Com_PT_Direction_Normal", Com_PT_Direction_Normal, 6, 6,
     nullptr, 0},
    {COM_PT_DIRECTION_INVERSE, "COM_PT_DIRECTION_INVERSE", "Com_PT_Direction_Inverse", Com_PT_Direction_Inverse, 6, 6,
     nullptr, 0},
    {COM_MOTION_ACCELLERATION, "COM_MOTION_ACCELLERATION", "Com_MotionAccelleration", Com_MotionAccelleration, 6, 6,
     Slots_Com_MotionAccelleration, 1},
    {INQ_ZOOM_POSITION, "INQ_ZOOM_POSITION", "Inq_ZoomPosition", Inq_ZoomPosition, 5, 5, nullptr, 0},
    {INQ_D_ZOOM_MODE, "INQ_D_ZOOM_MODE", "Inq_DZoomMode", Inq_DZoomMode, 5, 5, nullptr, 0},
    {INQ_FOCUS_MODE, "INQ_FOCUS_MODE", "Inq_FocusMode", Inq_FocusMode, 5, 5, nullptr, 0},
    {INQ_FOCUS_NEAR_LIMIT, "INQ_FOCUS_NEAR_LIMIT", "Inq_FocusNearLimit", Inq_FocusNearLimit, 5, 5, nullptr, 0},
    {INQ_AF_SENSITIVITY, "INQ_AF_SENSITIVITY", "Inq_AFSensitivity", Inq_AFSensitivity, 5, 5, nullptr, 0},
    {INQ_FOCUS_POSITION, "INQ_FOCUS_POSITION", "Inq_FocusPosition", Inq_FocusPosition, 5, 5, nullptr, 0},
    {INQ_WB_MODE, "INQ_WB_MODE", "Inq_WBMode", Inq_WBMode, 5, 5, nullptr, 0},
    {INQ_R_GAIN, "INQ_R_GAIN", "Inq_RGain", Inq_RGain, 5, 5, nullptr, 0},
    {INQ_B_GAIN, "INQ_B_GAIN", "Inq_BGain", Inq_BGain, 5, 5, nullptr, 0},
    {INQ_AE_MODE, "INQ_AE_MODE", "Inq_AEMode", Inq_AEMode, 5, 5, nullptr, 0},
    {INQ_SLOW_SHUTTER, "INQ_SLOW_SHUTTER", "Inq_SlowShutter", Inq_SlowShutter, 5, 5, nullptr, 0},
    {INQ_SHUTTER_POSITION, "INQ_SHUTTER_POSITION", "Inq_ShutterPosition", Inq_ShutterPosition, 5, 5, nullptr, 0},
    {INQ_IRIS_POSITION, "INQ_IRIS_POSITION", "Inq_IrisPosition", Inq_IrisPosition, 5, 5, nullptr, 0},
    {INQ_GAIN_POSITION, "INQ_GAIN_POSITION", "Inq_GainPosition", Inq_GainPosition, 5, 5, nullptr, 0},
    {INQ_AE_GAIN_LIMIT, "INQ_AE_GAIN_LIMIT", "Inq_AEGainLimit", Inq_AEGainLimit, 5, 5, nullptr, 0},
    {INQ_BRIGHT_POSITION, "INQ_BRIGHT_POSITION", "Inq_BrightPosition", Inq_BrightPosition, 5, 5, nullptr, 0},
    {INQ_EXP_COMP_MODE, "INQ_EXP_COMP_MODE", "Inq_ExpCompMode", Inq_ExpCompMode, 5, 5, nullptr, 0},
    {INQ_EXP_COMP_POSITION, "INQ_EXP_COMP_POSITION", "Inq_ExpCompPosition", Inq_ExpCompPosition, 5, 5, nullptr, 0},
    {INQ_BACK_LIGHT_MODE, "INQ_BACK_LIGHT_MODE", "Inq_BackLightMode", Inq_BackLightMode, 5, 5, nullptr, 0},
    {INQ_WDR_MODE, "INQ_WDR_MODE", "Inq_WDRMode", Inq_WDRMode, 5, 5, nullptr, 0},
    {INQ_WDR_PARAMETER, "INQ_WDR_PARAMETER", "Inq_WDRParameter", Inq_WDRParameter, 5, 5, nullptr, 0},
    {INQ_APERTURE, "INQ_APERTURE", "Inq_Aperture", Inq_Aperture, 5, 5, nullptr, 0},
    {INQ_HR_MODE, "INQ_HR_MODE", "Inq_HRMode", Inq_HRMode, 5, 5, nullptr, 0},
    {INQ_IMAGE_STABILIZER, "INQ_IMAGE_STABILIZER", "Inq_ImageStabilizer", Inq_ImageStabilizer, 5, 5, nullptr, 0},
    {INQ_DEFOG, "INQ_DEFOG", "Inq_Defog", Inq_Defog, 5, 5, nullptr, 0},
    {INQ_NR, "INQ_NR", "Inq_NR", Inq_NR, 5, 5, nullptr, 0},
    {INQ_GAMMA_MODE, "INQ_GAMMA_MODE", "Inq_GammaMode", Inq_GammaMode, 5, 5, nullptr, 0},
    {INQ_HIGH_SENSITIVITY, "INQ_HIGH_SENSITIVITY", "Inq_HighSensitivity", Inq_HighSensitivity, 5, 5, nullptr, 0},
    {INQ_FREEZE_MODE, "INQ_FREEZE_MODE", "Inq_FreezeMode", Inq_FreezeMode, 5, 5, nullptr, 0},
    {INQ_PICTURE_EFFECT_MODEL, "INQ_PICTURE_EFFECT_MODEL", "Inq_PictureEffectModel", Inq_PictureEffectModel, 5, 5,
     nullptr, 0},
    {INQ_ICR_MODE, "INQ_ICR_MODE", "Inq_ICRMode", Inq_ICRMode, 5, 5, nullptr, 0},
    {INQ_AUTO_ICR_MODE, "INQ_AUTO_ICR_MODE", "Inq_AutoICRMode", Inq_AutoICRMode, 5, 5, nullptr, 0},
    {INQ_AUTO_ICR_THRESHOLD, "INQ_AUTO_ICR_THRESHOLD", "Inq_AutoICRThreshold", Inq_AutoICRThreshold, 5, 5, nullptr, 0},
    {INQ_MEMORY, "INQ_MEMORY", "Inq_Memory", Inq_Memory, 5, 5, nullptr, 0},
    {INQ_ID, "INQ_ID", "Inq_ID", Inq_ID, 5, 5, nullptr, 0},
    {INQ_VERSION, "INQ_VERSION", "Inq_Version", Inq_Version, 5, 5, nullptr, 0},
    {INQ_CAMERA_SUPPRESS, "INQ_CAMERA_SUPPRESS", "Inq_CameraSuppress", Inq_CameraSuppress, 5, 5, nullptr, 0},
    {INQ_COLOR_GAIN, "INQ_COLOR_GAIN", "Inq_ColorGain", Inq_ColorGain, 7, 7, Slots_Inq_ColorGain, 1},
    {INQ_COLOR_HUE, "INQ_COLOR_HUE", "Inq_ColorHue", Inq_ColorHue, 7, 7, Slots_Inq_ColorHue, 1},
    {INQ_GAMMA_OFFSET, "INQ_GAMMA_OFFSET", "Inq_GammaOffset", Inq_GammaOffset, 5, 5, nullptr, 0},
    {INQ_ACTION_LOCK, "INQ_ACTION_LOCK", "Inq_ActionLock", Inq_ActionLock, 5, 5, nullptr, 0},
    {INQ_POWER_UP_ACTION, "INQ_POWER_UP_ACTION", "Inq_PowerUpAction", Inq_PowerUpAction, 5, 5, nullptr, 0},
    {INQ_SMART_FLIP, "INQ_SMART_FLIP", "Inq_SmartFlip", Inq_SmartFlip, 5, 5, nullptr, 0},
    {INQ_PT_DIRECTION, "INQ_PT_DIRECTION", "Inq_PTDirection", Inq_PTDirection, 5, 5, nullptr, 0},
    {INQ_PRESET_SPEED, "INQ_PRESET_SPEED", "Inq_PresetSpeed", Inq_PresetSpeed, 5, 5, nullptr, 0},
    {INQ_MOTION_ACCELLERATON, "INQ_MOTION_ACCELLERATON", "Inq_MotionAccelleraton", Inq_MotionAccelleraton, 5, 5,
     nullptr, 0},
    {INQ_AUDIO_INPUT, "INQ_AUDIO_INPUT", "Inq_AudioInput", Inq_AudioInput, 5, 5, nullptr, 0},
    {INQ_AUDIO_LINE_VOL, "INQ_AUDIO_LINE_VOL", "Inq_AudioLineVol", Inq_AudioLineVol, 5, 5, nullptr, 0},
    {INQ_AUDIO_MIC_VOL, "INQ_AUDIO_MIC_VOL", "Inq_AudioMicVol", Inq_AudioMicVol, 5, 5, nullptr, 0},
    {INQ_DISPLAY_MODE, "INQ_DISPLAY_MODE", "Inq_DisplayMode", Inq_DisplayMode, 5, 5, nullptr, 0},
    {INQ_MUTE_MODE, "INQ_MUTE_MODE", "Inq_MuteMode", Inq_MuteMode, 5, 5, nullptr, 0},
    {INQ_IR_RECEIVE, "INQ_IR_RECEIVE", "Inq_IRReceive", Inq_IRReceive, 5, 5, nullptr, 0},
    {INQ_IMAGE_FLIP, "INQ_IMAGE_FLIP", "Inq_ImageFlip", Inq_ImageFlip, 5, 5, nullptr, 0},
    {INQ_PT_MAX_SPEED, "INQ_PT_MAX_SPEED", "Inq_PTMaxSpeed", Inq_PTMaxSpeed, 5, 5, nullptr, 0},
    {INQ_PT_POSITION, "INQ_PT_POSITION", "Inq_PTPosition", Inq_PTPosition, 5, 5, nullptr, 0},
    {INQ_PT_DRIVE_ZOOM, "INQ_PT_DRIVE_ZOOM", "Inq_PTDriveZoom", Inq_PTDriveZoom, 5, 5, nullptr, 0},
    {INQ_PT_DRIVE_ZOOM_POSITION, "INQ_PT_DRIVE_ZOOM_POSITION", "Inq_PTDriveZoomPosition", Inq_PTDriveZoomPosition, 5, 5,
     nullptr, 0},
    {INQ_TALLY_LAMP, "INQ_TALLY_LAMP", "Inq_TallyLamp", Inq_TallyLamp, 6, 6, nullptr, 0},
    {INQ_TALLY_LAMP_MODE, "INQ_TALLY_LAMP_MODE", "Inq_TallyLampMode", Inq_TallyLampMode, 7, 7, nullptr, 0},
    {INQ_BLOCK_BASIC, "INQ_BLOCK_BASIC", "Inq_Block_Basic", Inq_Block_Basic, 6, 6, nullptr, 0},
    {INQ_BLOCK_PRESET, "INQ_BLOCK_PRESET", "Inq_Block_Preset", Inq_Block_Preset, 6, 6, nullptr, 0},
    {INQ_BLOCK_ADVANCED, "INQ_BLOCK_ADVANCED", "Inq_Block_Advanced", Inq_Block_Advanced, 6, 6, nullptr, 0},
    {INQ_BLOCK_COLOR_GAIN, "INQ_BLOCK_COLOR_GAIN", "Inq_Block_ColorGain", Inq_Block_ColorGain, 6, 6, nullptr, 0},
    {INQ_BLOCK_COLOR_HUE, "INQ_BLOCK_COLOR_HUE", "Inq_Block_ColorHue", Inq_Block_ColorHue, 6, 6, nullptr, 0},
    {INQ_CAM_VERSION, "INQ_CAM_VERSION", "Inq_CamVersion", Inq_CamVersion, 5, 5, nullptr, 0},
    {INQ_SYS_MENU_MODE, "INQ_SYS_MENU_MODE", "Inq_SysMenuMode", Inq_SysMenuMode, 5, 5, nullptr, 0},
};
constexpr int kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
} // namespace

const VISCACatalogueEntry* VISCACatalogue(int* count)
{
    if (count)
        *count = kCatalogueSize;
    return kCatalogue;
}

const VISCACatalogueEntry* FindVISCACommand(int value)
{
    // The table is sorted by value.
    int lo = 0, hi = kCatalogueSize - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (kCatalogue[mid].type == value)
            return &kCatalogue[mid];
        if (kCatalogue[mid].type < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

const VISCACatalogueEntry* FindVISCACommandByName(const char* name)
{
    if (!name)
        return nullptr;
    for (const auto& e : kCatalogue)
        if (std::strcmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

bool IsVISCAInquiry(int value)
{
    return value >= VISCA_INQUIRY_FIRST && value <= VISCA_INQUIRY_LAST;
}
