# Assembles a ready game folder as a release ships it: the game program and
# its launcher, the framework's demo program, the plain settings files, the
# other configuration files in their enciphered form (name + "e"), generated
# pictures and sounds, the DejaVu fonts, and a desktop entry with its icon
# that starts the launcher.
# Variables: SRC (data/demo), OUT (the game folder), ENGINE (the game),
# FWDEMO (the framework's demo program), LAUNCHER, CFGCRYPT, MKIMAGE,
# MKSOUND, FONTS (the DejaVu folder).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/cfg" "${OUT}/images" "${OUT}/sounds" "${OUT}/music" "${OUT}/fonts")
file(COPY "${ENGINE}" "${LAUNCHER}" DESTINATION "${OUT}")
if(FWDEMO)
  file(COPY "${FWDEMO}" DESTINATION "${OUT}")
endif()

# Read plain by the framework: game.cfg, the fonts and the theme.
foreach(plain game.cfg cfg/fonts.cfg cfg/skin.cfg)
  configure_file("${SRC}/${plain}" "${OUT}/${plain}" COPYONLY)
endforeach()
# Every other configuration file, sub-folders (animation scripts, tooltips)
# included, goes in enciphered only: the game reads the twin "name.cfge".
file(GLOB_RECURSE twins RELATIVE "${SRC}" "${SRC}/cfg/*.cfg")
list(REMOVE_ITEM twins cfg/fonts.cfg cfg/skin.cfg)
foreach(twin ${twins})
  get_filename_component(dir "${OUT}/${twin}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${CFGCRYPT}" encrypt "${SRC}/${twin}" "${OUT}/${twin}e"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cfgcrypt failed on ${twin}")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()
run("${MKIMAGE}" "${OUT}/images/background.png" background 800 600)
run("${MKIMAGE}" "${OUT}/images/sparkle.png" sheet 48 8 255 230 120)
run("${MKIMAGE}" "${OUT}/images/cursor_arrow.png" cursor arrow 32 1)
run("${MKIMAGE}" "${OUT}/images/cursor_hand.png" cursor hand 32 1)
run("${MKIMAGE}" "${OUT}/images/cursor_wait.png" cursor wait 32 8)
run("${MKIMAGE}" "${OUT}/images/icon.png" sheet 32 1 220 120 40)
run("${MKIMAGE}" "${OUT}/images/button.png" button 160 44 60 110 200)
run("${MKIMAGE}" "${OUT}/images/panel.png" panel 240 160 40 50 90)
run("${MKIMAGE}" "${OUT}/images/orb.png" sheet 32 8 140 210 255)
# The game's splash: the animation's two backgrounds, its sprites, the two
# splash pages, the missing-file picture and the window icon.
run("${MKIMAGE}" "${OUT}/images/splash_anim.png" splash 800 600 120 70 170 glass)
run("${MKIMAGE}" "${OUT}/images/splash_anim2.png" splash 800 600 40 130 140 rays)
run("${MKIMAGE}" "${OUT}/images/splash_page1.png" splash 800 600 190 140 60 dots)
run("${MKIMAGE}" "${OUT}/images/splash_page2.png" splash 800 600 60 90 190 glass)
run("${MKIMAGE}" "${OUT}/images/splash_star.png" star 64 8 255 210 90)
run("${MKIMAGE}" "${OUT}/images/splash_orb.png" sheet 64 8 120 190 255)
run("${MKIMAGE}" "${OUT}/images/no_file_indicator.png" missing 64 64)
run("${MKIMAGE}" "${OUT}/images/gameicon.gif" star 32 1 255 210 90)
run("${MKIMAGE}" "${OUT}/images/dialog_back.png" tile 400 300 40 60 100)
run("${MKIMAGE}" "${OUT}/images/dialog_ok.png" button 100 32 60 160 80)
run("${MKIMAGE}" "${OUT}/images/dialog_cancel.png" button 100 32 170 70 70)
run("${MKIMAGE}" "${OUT}/images/dialog_check.png" checkbox 18)
# The dialog built from "cfg/ddemo.cfg": its nine tiles, radio buttons and slider.
run("${MKIMAGE}" "${OUT}/images/dialog_tiles.png" tiles 16 46 70 120)
run("${MKIMAGE}" "${OUT}/images/dialog_radio.png" radio 18)
run("${MKIMAGE}" "${OUT}/images/slider_on.png" panel 180 12 90 160 230)
run("${MKIMAGE}" "${OUT}/images/slider_off.png" panel 180 12 40 50 70)
run("${MKIMAGE}" "${OUT}/images/slider_knob.png" knob 20 230 230 240)
run("${MKIMAGE}" "${OUT}/dorsaquell.png" icon 128)
# The sparkle of a found item in a search scene.
run("${MKIMAGE}" "${OUT}/images/found_sparkle.png" sheet 40 8 255 245 190)
# The main menu: its background, labelled button strips, the logos and the
# Yes and No of its dialogs.
run("${MKIMAGE}" "${OUT}/images/menu_background.png" splash 800 600 36 70 120 rays)
run("${MKIMAGE}" "${OUT}/images/menu_play.png" label 240 48 60 150 80 PLAY)
run("${MKIMAGE}" "${OUT}/images/menu_relaxed.png" label 240 48 60 130 150 RELAXED)
run("${MKIMAGE}" "${OUT}/images/menu_player.png" label 240 48 70 110 200 PLAYER)
run("${MKIMAGE}" "${OUT}/images/menu_options.png" label 240 48 70 110 200 OPTIONS)
run("${MKIMAGE}" "${OUT}/images/menu_rules.png" label 240 48 70 110 200 RULES)
run("${MKIMAGE}" "${OUT}/images/menu_quit.png" label 240 48 170 70 70 QUIT)
run("${MKIMAGE}" "${OUT}/images/menu_update.png" label 160 40 200 140 40 UPDATE)
run("${MKIMAGE}" "${OUT}/images/logo_host.png" label 120 40 110 80 160 HOST)
run("${MKIMAGE}" "${OUT}/images/logo_shop.png" label 120 40 40 140 120 SHOP)
run("${MKIMAGE}" "${OUT}/images/dialog_yes.png" label 100 32 60 160 80 YES)
run("${MKIMAGE}" "${OUT}/images/dialog_no.png" label 100 32 170 70 70 NO)
# The heads-up left panel: its pictures and buttons, the clock and dollar
# glyphs with their effects, the pet slots' empty look; the menu's logo.
run("${MKIMAGE}" "${OUT}/images/searchui_bg.png" panel 110 600 44 52 86)
run("${MKIMAGE}" "${OUT}/images/searchui_timerbg.png" panel 96 40 20 24 44)
run("${MKIMAGE}" "${OUT}/images/searchui_donationbox.png" panel 96 40 24 44 30)
run("${MKIMAGE}" "${OUT}/images/searchui_evidencecase.png" panel 96 80 90 64 40)
run("${MKIMAGE}" "${OUT}/images/searchui_shelterbtn.png" label 96 38 70 110 200 JOURNAL)
run("${MKIMAGE}" "${OUT}/images/searchui_mapbtn.png" label 96 38 60 150 80 MAP)
run("${MKIMAGE}" "${OUT}/images/searchui_hintbtn.png" label 96 38 200 140 40 HINT)
run("${MKIMAGE}" "${OUT}/images/searchui_menubtn.png" label 96 38 170 70 70 MENU)
run("${MKIMAGE}" "${OUT}/images/timer_font.png" glyphs 14 22 255 230 120 0123456789:)
run("${MKIMAGE}" "${OUT}/images/donation_font.png" glyphs 12 20 150 255 150 0123456789$,)
run("${MKIMAGE}" "${OUT}/images/timer_sfx.png" sheet 48 8 255 90 60)
run("${MKIMAGE}" "${OUT}/images/donations_sfx.png" star 48 8 255 240 120)
run("${MKIMAGE}" "${OUT}/images/unloaded_visual.png" panel 56 56 30 34 56)
run("${MKIMAGE}" "${OUT}/images/logo_bright.png" label 350 90 230 170 60 "PET RESCUE")
run("${MKIMAGE}" "${OUT}/images/logo_dark.png" label 350 90 70 56 40 "PET RESCUE")
run("${MKIMAGE}" "${OUT}/images/logo_flashlight.png" sheet 90 1 255 250 215)
run("${MKIMAGE}" "${OUT}/images/logo_bg_restore.png" panel 384 4 120 150 200)
# The pets of cfg/Pets.cfg: the flyer (a sheet of eight strips), the picture
# of the flyers and cages, the left panel's small picture and the thumbnail.
foreach(pet
    biscuit:dog:170:120:70
    whiskers:cat:150:150:160
    pepper:rabbit:90:80:80
    nugget:hamster:230:180:90
    mittens:cat:240:240:235
    rusty:dog:190:90:40
    clover:rabbit:225:215:190
    peanut:hamster:200:150:110
    sunny:bird:245:215:60
    shadow:cat:50:50:60
    bandit:dog:110:100:90
    kiwi:bird:110:190:90
  )
  string(REPLACE ":" ";" pet "${pet}")
  list(GET pet 0 id)
  list(GET pet 1 kind)
  list(SUBLIST pet 2 3 rgb)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_full.png" pet 400 300 ${rgb} ${kind} flyer)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_normal.png" pet 120 120 ${rgb} ${kind} plain)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_small.png" pet 64 64 ${rgb} ${kind} plain)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_thumb.png" pet 40 40 ${rgb} ${kind} plain)
endforeach()
# The two mini-games: the flyer card, the cages, the backgrounds, the intro
# bubbles, the pins, the matching results, the solved flyer's header and
# footer, and the result dialogs' next button.
run("${MKIMAGE}" "${OUT}/images/mtf_flyer.png" panel 180 240 245 238 215)
run("${MKIMAGE}" "${OUT}/images/mtf_cage.png" cage 100 150 120 80)
run("${MKIMAGE}" "${OUT}/images/mtf_background.png" splash 650 600 70 100 60 dots)
run("${MKIMAGE}" "${OUT}/images/mtf_bubble.png" panel 320 120 250 250 235)
run("${MKIMAGE}" "${OUT}/images/mtf_pin.png" sheet 24 1 210 50 50)
run("${MKIMAGE}" "${OUT}/images/mtf_right.png" label 200 50 60 160 80 RIGHT)
run("${MKIMAGE}" "${OUT}/images/mtf_wrong.png" label 200 50 170 70 70 WRONG)
run("${MKIMAGE}" "${OUT}/images/utf_background.png" splash 800 600 60 80 110 glass)
run("${MKIMAGE}" "${OUT}/images/utf_bubble.png" panel 320 120 250 250 235)
run("${MKIMAGE}" "${OUT}/images/utf_header.png" label 400 70 60 120 190 FOUND)
run("${MKIMAGE}" "${OUT}/images/utf_footer.png" panel 400 60 60 120 190)
run("${MKIMAGE}" "${OUT}/images/dialog_next.png" label 100 32 70 110 200 NEXT)
include("${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake")
run("${MKSOUND}" "${OUT}/sounds/click.ogg" --wave square --hz 880 --ms 60)
run("${MKSOUND}" "${OUT}/sounds/cheat.ogg" --wave triangle --hz 440 --to 1760 --ms 300)
run("${MKSOUND}" "${OUT}/music/splash.ogg" --wave sine --hz 220 --to 330 --ms 8000 --attack 500
    --release 1500 --amp 0.25 --quality 0.2)
run("${MKSOUND}" "${OUT}/sounds/chime.ogg" --wave sine --hz 660 --to 990 --ms 400)
run("${MKSOUND}" "${OUT}/sounds/found.ogg" --wave triangle --hz 990 --to 1480 --ms 250)
run("${MKSOUND}" "${OUT}/music/menu.ogg" --wave triangle --hz 262 --to 392 --ms 8000 --attack 600
    --release 1500 --amp 0.2 --quality 0.2)
# The heads-up sounds and the music of the game screens (the map's and a
# search's are playlists of two tracks).
run("${MKSOUND}" "${OUT}/sounds/score.ogg" --wave square --hz 1320 --ms 35)
run("${MKSOUND}" "${OUT}/sounds/time_deduction.ogg" --wave triangle --hz 660 --to 220 --ms 350)
run("${MKSOUND}" "${OUT}/music/map1.ogg" --wave sine --hz 196 --to 294 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/map2.ogg" --wave triangle --hz 294 --to 220 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/journal.ogg" --wave sine --hz 330 --to 262 --ms 6000 --attack 600
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/flyer.ogg" --wave square --hz 220 --to 330 --ms 6000 --attack 300
    --release 1000 --amp 0.12 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/search1.ogg" --wave triangle --hz 175 --to 262 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/search2.ogg" --wave sine --hz 247 --to 165 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)

foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
  if(EXISTS "${FONTS}/${font}")
    file(COPY "${FONTS}/${font}" DESTINATION "${OUT}/fonts")
  else()
    message(WARNING "font ${FONTS}/${font} missing (fonts-dejavu-core)")
  endif()
endforeach()
