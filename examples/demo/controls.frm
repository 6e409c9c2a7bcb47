<TITLE VALUE="Controls">
Name <TEXT NAME="name" W="150" PLACEHOLDER="your name"/>
Pin  <PASSWORD NAME="pin" W="60" VALUE="1234"/>
Date <DATE NAME="due" VALUE="20261213"/>
Sum  <CALC NAME="sum" W="100" VALUE="12.5"/>
Note <MULTILINE NAME="note" W="200" H="40"/>
<CHECK NAME="agree" LABEL="I agree" W="90"/><RADIO NAME="size" VALUE="S" LABEL="Small" W="70"/><RADIO NAME="size" VALUE="L" LABEL="Large" W="70"/>
<LABEL NAME="info" W="230" VALUE="A label wraps its text over as many lines as its box holds."/>
<READONLY NAME="ro" W="76" VALUE="read only"/> <POPUP NAME="pop" W="50" MESSAGE="A pop-up text"/> <SIGNATURE NAME="sig" W="80" H="18"/>
<HR W="230"/>
<LIST NAME="fruit" W="110" ITEMS="a,Apple,p,Pear,q,Quince"/> <COMBO NAME="colour" W="110" ITEMS="Red,Green,Blue"/>
<POLY NAME="tick" COORDS="0,6,4,10,12,0" W="20"/> <LINK NAME="back" VALUE="Home" URL="home.frm"/>
<BUTTON NAME="ok" VALUE="OK" W="60"/> <SUBMIT NAME="send" VALUE="Send" W="60" URL="!controls.frm"/> <CANCEL NAME="clear" VALUE="Clear" W="60"/>
<YBASIC NAME="ybasic" SCRIPT="!controls.bas">
