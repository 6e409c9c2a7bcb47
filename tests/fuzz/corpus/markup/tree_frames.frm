<TREE NAME="t" X="0" Y="0" W="200" H="100" SHOWSCROLL="3" EXPANDED="1" IMAGEWIDTH="12" FULLROWSEL="1">
<FRAME NAME="f" X="0" Y="110" W="200" H="60" TABBED="1" OBJECTS="s,p">
<SLIDER NAME="s" X="10" Y="140" W="100" H="20" MIN="0" MAX="10" SNAP="2">
<SPIN NAME="p" X="10" Y="140" W="40" H="20" SPINDIR="1" MAX="9">
<FRAME NAME="m" X="20" Y="20" W="100" H="60" MODAL="1" OBJECTS="s">
<YBASIC SCRIPT="a = #t.addnode(%22x%22, 0)%0Ab = #t.addnode(%22y%22, a)%0Ac = #t.addnode(%22z%22, b)%0Ad = #t.insertnode(%22w%22, b, 1)%0A#m.show%0A">
