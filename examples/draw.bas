rem A tour of the drawing built-ins on a 240 x 320 surface:
rem   build/tools/ybasic --screenshot draw.png examples/draw.bas
rem Colours are RGB565 numbers. Black is written 0x0841, not 0: colour 0 is the transparent
rem colour, and a rounded box or ellipse with a border or fill of that colour leaves it out.

ink = 0x0841
white = 0xFFFF
navy = 0x0010
teal = 0x0410
sky = 0x867D
gold = 0xFEA0
red = 0xF800
green = 0x07E0
blue = 0x001F
grey = 0x8410
pale = 0xDEFB

cls

rem Header: a top-to-bottom gradient, a title in bold (style 8) and a rule under it.
fillrect(0, 0, 240, 40, navy, teal, 1)
textout(8, 6, "YBasic drawing", 8, white, 3)
textout(8, 23, "fonts, icons, boxes, alpha", 0, sky, 5)
drawline(0, 40, 239, 40, 2, gold)

rem The three built-in fonts: slot 3 is 8 x 14, slot 4 is 8 x 12, slot 5 is 6 x 10.
textout(8, 46, "Slot 3: Quick brown fox", 0, ink, 3)
textout(8, 62, "Slot 4: underlined", 2, ink, 4)
textout(8, 76, "Slot 5: lazy dog. 0123456789 &%$", 4, ink, 5)
textout(160, 62, " inverse ", 1, teal, 4)

rem Inline icons: character codes 2..9 and 14..31 inside a string draw small pictures.
icons$ = ""
for k = 2 to 9
  icons$ = icons$ + chr$(k)
next
for k = 14 to 31
  icons$ = icons$ + chr$(k)
next
roundrect(4, 90, 232, 30, grey, pale, 6, 0)
textout(10, 93, icons$, 0, ink, 3)
textout(10, 106, chr$(19) + " saved  " + chr$(28) + " check  " + chr$(29) + " info", 0, ink, 5)

rem Rounded boxes: plain, a vertical gradient inside, a horizontal one, and only the top corners
rem rounded (corner flags 1 + 2).
roundrect(4, 126, 74, 40, navy, sky, 10, 0)
roundrect(83, 126, 74, 40, ink, gold, 14, 0, red, 1)
roundrect(162, 126, 74, 40, teal, white, 8, 0, teal, 3)
roundrect(4, 170, 112, 26, ink, pale, 10, 3)
textout(4, 178, "top corners", 0, ink, 5, 112, 0, 1)
textout(83, 140, "gradient", 8, ink, 5, 74, 0, 1)
textout(162, 140, "sideways", 8, ink, 5, 74, 0, 1)

rem A dithered left-to-right gradient (dither flag 1) beside a plain one.
fillrect(124, 170, 112, 12, blue, red, 3, 0, 0, 1)
fillrect(124, 184, 112, 12, blue, red, 3)

rem Alpha fills: alpha is the weight of what is already there (0 solid, 256 invisible).
fillrect(8, 204, 60, 50, red)
fillrect(36, 222, 60, 50, green, 0, 0, 128)
fillrect(20, 238, 60, 50, blue, 0, 0, 160)
textout(100, 204, "alpha 0, 128, 160", 0, ink, 5)

rem Ellipses: a filled circle, a pie slice, an arc and a thick ring, then a translucent disc.
drawellipse(120, 240, 18, 18, ink, gold, 0, 360, 1, 1)
drawellipse(170, 240, 18, 18, ink, sky, 30, 300, 1, 3)
drawellipse(215, 240, 18, 12, red, 0, 0, 180, 3)
drawellipse(150, 262, 30, 14, ink, teal, 0, 360, 1, 1, 0, 128)

rem A fan of lines with pens 1 and 2, and a rectangle with a border of 2.
for k = 0 to 8
  drawline(8, 310, 8 + k * 14, 292, 1 + k % 2, navy)
next
drawrect(136, 282, 100, 34, 2, 1, navy, pale)

rem textoutclip draws what fits before the right clip and returns the rest.
rest$ = textoutclip(140, 286, "Clipped text runs on", 0, red, 5, 140, 232)
textout(140, 300, rest$, 0, ink, 5)

for x = 0 to 239 step 4
  setpixel(x, 318, grey)
next
